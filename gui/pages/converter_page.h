#pragma once

#include "core/converter_view.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ConverterFolderScanWorker;
class FileConversionWorker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The converter page: local media files collected one by one or from a folder tree (scanned on a
// thread of its own), one output format, quality and folder, and one conversion run at a time,
// carried out by a FileConversionWorker while the page shows its progress. Both workers end
// through the window's reaper and are never deleted while their thread runs.
class ConvertFormat final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit ConvertFormat(MainWindow &window);
    ~ConvertFormat() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void create_converter_page();
    void update_converter_responsive_layout();
    // Restyles the page for the current theme: its cards, its file list, the conversion status
    // and the responsive sizes. Nothing before the page is built.
    void refresh_converter_theme();

    void add_converter_files();
    void add_converter_folder();
    void clear_converter_files();
    void _remove_converter_file(int index);
    void browse_converter_output();
    void open_converter_output_folder();
    void start_conversion();
    void cancel_conversion();
    void on_converter_format_changed();
    void _update_converter_file_list();
    void _restore_converter_buttons();

    // Asks a running conversion and folder scan to stop and hands them to the reaper.
    void stop_workers();

    // The choosers. When set they are asked instead of the platform's dialogs; an empty answer
    // is a cancel. The folder chooser gets the dialog's title and its start folder.
    void set_files_chooser(std::function<QStringList()> chooser)
    {
        m_filesChooser = std::move(chooser);
    }
    void set_folder_chooser(std::function<QString(const QString &, const QString &)> chooser)
    {
        m_folderChooser = std::move(chooser);
    }

    const QList<converter_view::FileRecord> &converter_files() const { return m_files; }
    // A conversion worker whose thread has not ended yet.
    bool conversion_running() const;
    bool scan_running() const;
    QString output_folder() const;
    // Puts a folder into the field and remembers it as the last output folder.
    void set_output_folder(const QString &folder);

    // From the conversion worker.
    void _update_conversion_progress(int current_file, double progress, int total_files);
    void _on_file_converted(const QString &file_path, const QString &output_path);
    void _on_conversion_finished(int successful_count, int failed_count, int skipped_count);
    void _on_conversion_error(const QString &error_message);
    // From the folder scan.
    void _on_converter_folder_scan_completed(const QString &folder,
                                             const QStringList &discovered_files);
    void _on_converter_folder_scan_failed(const QString &error_message);
    void _on_converter_folder_scan_worker_finished();

signals:
    // The conversion worker's thread has ended (a new run may start).
    void conversion_thread_ended();
    void folder_scan_ended();

private:
    // The list shows only the rows in sight: a few row widgets are placed over a container as
    // tall as the whole list and filled from the records as it scrolls, so that a thousand files
    // found in a folder are listed at once.
    struct FileRow
    {
        QPointer<QFrame> row;
        QPointer<QLabel> name;
        QPointer<QLabel> info;
        QPointer<QPushButton> remove;
        int index{-1};
    };
    FileRow makeFileRow();
    void placeFileRows();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyPageStyle();
    void updateStartEnabled();
    void onConversionThreadFinished(FileConversionWorker *worker);
    void setCancelButtonIdle();
    void restyleStatusLabel();
    void setStatus(const QString &text);

    QList<converter_view::FileRecord> m_files;
    std::function<QStringList()> m_filesChooser;
    std::function<QString(const QString &, const QString &)> m_folderChooser;

    QPointer<FileConversionWorker> m_worker;
    QPointer<ConverterFolderScanWorker> m_scan;
    // The running batch: its paths in order, the file being worked on (from 1), and what
    // became of each.
    QStringList m_runPaths;
    int m_runCurrent{0};
    QSet<QString> m_runConverted;
    QSet<QString> m_runFailed;
    bool m_cancelling{false};
    // Delayed hides and restores belong to the run that started them.
    quint64 m_runToken{0};

    QPointer<QWidget> m_page;
    QPointer<QWidget> m_content;
    QPointer<QLabel> m_title;
    QList<QPointer<QFrame>> m_cards;
    QList<QPointer<QLabel>> m_cardTitles;
    QList<QPointer<QLabel>> m_fieldLabels;
    QPointer<QPushButton> m_addFilesButton;
    QPointer<QPushButton> m_addFolderButton;
    QPointer<QPushButton> m_clearButton;
    QPointer<QScrollArea> m_fileScroll;
    QPointer<QWidget> m_fileViewport;
    QPointer<QWidget> m_fileContainer;
    QPointer<QLabel> m_emptyLabel;
    QList<FileRow> m_rows;
    QPointer<QComboBox> m_formatCombo;
    QPointer<QComboBox> m_qualityCombo;
    QPointer<QLineEdit> m_outputPath;
    QPointer<QPushButton> m_browseButton;
    QPointer<QPushButton> m_openButton;
    QPointer<QCheckBox> m_keepOriginal;
    QPointer<QCheckBox> m_overwrite;
    QPointer<QFrame> m_progressCard;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QLabel> m_statusLabel;
    QPointer<QPushButton> m_startButton;
    QPointer<QPushButton> m_cancelButton;
};
