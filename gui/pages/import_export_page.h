#pragma once

#include "core/url_import.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class UrlImportReader;
class QVBoxLayout;
class QWidget;

// The Import / Export page: brings a text file of URLs into the download queue (through the Add
// URL page's validation queue or by a paced quick add) and writes the queue's URLs to a text
// file that can be imported again. Also the window's quick service test of a URL.
class ImportExportPage final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit ImportExportPage(MainWindow &window);
    ~ImportExportPage() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void create_import_export_page();
    void update_import_export_responsive_layout();

    void import_urls_from_file();
    // "validate", "quick_add" or "cancel".
    QString _show_batch_import_choice_dialog(int url_count, double estimated_time);
    // Hands a list to the downloads service's paced quick add and tells its progress. While a
    // quick add is still pacing, the list waits behind what it has left and joins its total.
    void quick_add_urls(const QStringList &urls);
    void export_queue();
    static bool _is_basic_video_url(const QString &url);

    // The file choosers. When set they are asked instead of the platform's file dialogs; an empty
    // answer is a cancel. The save chooser gets the proposed file name.
    void set_open_file_chooser(std::function<QString()> chooser)
    {
        m_openChooser = std::move(chooser);
    }
    void set_save_file_chooser(std::function<QString(const QString &)> chooser)
    {
        m_saveChooser = std::move(chooser);
    }

    // A file is being read for an import.
    bool import_reading() const { return !m_reader.isNull(); }
    // Asks a reading of an import file to stop and hands its thread to the window's reaper.
    void stop_reader();
    // The quick add: URLs still waiting, handed to the queue so far, and the total.
    bool quick_add_running() const;
    int quick_add_waiting() const;
    int quick_add_count() const;
    int quick_add_total() const;

private:
    struct ActionCard
    {
        QPointer<QFrame> card;
        QPointer<QFrame> accent;
        QPointer<QLabel> icon;
        QPointer<QLabel> eyebrow;
        QPointer<QLabel> heading;
        QPointer<QLabel> description;
        QList<QPointer<QLabel>> features;
        QPointer<QPushButton> button;
        QString accent_colour;
    };

    ActionCard makeActionCard(QWidget *parent, const QString &accent, const QString &icon,
                              const QString &eyebrow, const QString &heading,
                              const QString &description, const QStringList &features,
                              const QString &button_text, const QString &button_name);
    QWidget *makeSafetyCard(QWidget *parent);
    void onFileRead(const url_import::ReadResult &result);
    void startValidatedImport(const QStringList &urls);

    std::function<QString()> m_openChooser;
    std::function<QString(const QString &)> m_saveChooser;

    // The file being read on a thread of its own; its result comes back on the GUI thread. The
    // window's reaper deletes it once its thread has ended.
    QPointer<UrlImportReader> m_reader;

    QPointer<QWidget> m_page;
    QPointer<QVBoxLayout> m_pageLayout;
    QPointer<QHBoxLayout> m_cardRow;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_subtitle;
    QList<ActionCard> m_cards;
    QPointer<QFrame> m_safetyCard;
    QPointer<QHBoxLayout> m_safetyLayout;
    QPointer<QLabel> m_safetyIcon;
    QPointer<QLabel> m_safetyTitle;
    QPointer<QLabel> m_safetyText;
    QPointer<QLabel> m_limitBadge;
};
