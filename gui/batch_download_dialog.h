#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The modal dialog behind the Batch Download button: the user pastes any text, the dialog picks
// the web addresses out of it, counts them live against the batch limit and, once a validation
// has passed, hands the validated list to the caller (get_urls() after the dialog was accepted).
// No engine is started: the validation only looks at the text of each address.
class BatchDownloadDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MAX_BATCH_URLS = 100;

    explicit BatchDownloadDialog(QWidget *parent = nullptr);

    // The validated list; empty until a validation succeeds.
    QStringList get_urls() const { return urls; }
    bool dark_theme() const { return is_dark_theme; }

    static QStringList _extract_urls_from_text(const QString &text);
    static bool _is_basic_video_url(const QString &url);
    void _on_text_changed();
    void _validate_urls();

    // The widgets, for keyboard and test access.
    QPlainTextEdit *url_text_edit() const { return url_text; }
    QLabel *count_label() const { return url_count_label; }
    QLabel *information_label() const { return info_label; }
    QPushButton *validate_button() const { return validate_btn; }
    QPushButton *add_button() const { return add_btn; }

private:
    bool _detect_dark_theme() const;
    void buildUi();
    void applyStyle();
    void showInformation(const QString &title, const QString &text);

    QStringList urls;
    bool is_dark_theme{false};
    QLabel *url_count_label{nullptr};
    QPlainTextEdit *url_text{nullptr};
    QLabel *info_label{nullptr};
    QPushButton *validate_btn{nullptr};
    QPushButton *add_btn{nullptr};
    QPushButton *cancel_btn{nullptr};
};
