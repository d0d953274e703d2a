// The converter page driven as a user drives it, with the real ffmpeg on clips made here: adding
// files and folders, runs with failures among the files, the same output name twice, the
// overwrite warning, cancel, and closing the window while ffmpeg works.
#include "core/worker_reaper.h"
#include "gui/main_window.h"
#include "gui/pages/converter_page.h"
#include "gui/status_bar.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// True only if ffmpeg ended by itself with exit code 0 within 180 seconds. When no ffmpeg is
// found, the program path is empty, the start fails and waitForFinished() returns false. A run
// that outlasts the limit also gives false, and the QProcess destructor then kills it.
bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    // ffmpeg reads commands from its standard input while it works; the null device leaves it
    // nothing to read or wait for.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStandardPaths::findExecutable("ffmpeg"),
            QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A clip with a test picture and a tone.
bool makeClip(const QString &path, int seconds, const QString &size = "160x120", int fps = 10)
{
    // ffmpeg does not create missing folders for its output, so the parent is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString len = QString::number(seconds);
    // Both sources are given the same length, and the container follows from the extension of the
    // path. With 2 seconds and the defaults the picture source reads
    // "testsrc2=size=160x120:rate=10:duration=2", which makes 20 frames.
    return runFfmpeg({"-f", "lavfi", "-i",
                      QString("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(fps).arg(len),
                      "-f", "lavfi", "-i", "sine=frequency=440:duration=" + len, "-codec:v",
                      "mpeg4", "-q:v", "5", "-codec:a", "aac", "-shortest", path});
}

// Makes the parent folder, replaces an older file of that name and returns true only if the whole
// content was taken. Empty content works too: 0 bytes written equals size 0, so an empty file
// counts as success.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// With TOLBRIN_SCREENSHOT_DIR set, the window as the user sees it now.
void saveScreenshot(QWidget *window, const QString &name)
{
    // Unset and empty mean the same here: no picture is taken. A picture that cannot be saved does
    // not fail the test.
    const QString dir = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath("converter_" + name + ".png"));
}

// Every message the status bar was given, in order.
struct Messages
{
    // Filled together with kinds by the connection made in init(), so the same index in both lists
    // belongs to one message.
    QStringList texts;
    QStringList kinds;
    // Looks for a piece of text inside each message, with case respected, so a test can name just
    // the part it cares about.
    bool contains(const QString &fragment) const
    {
        for (const QString &text : texts) {
            if (text.contains(fragment))
                return true;
        }
        return false;
    }
    // Counts messages, not occurrences: a message that holds the fragment twice still adds 1.
    int count(const QString &fragment) const
    {
        int n = 0;
        for (const QString &text : texts)
            n += text.contains(fragment) ? 1 : 0;
        return n;
    }
};

// Looks through Linux's /proc for a process named ffmpeg whose parent is this test program. The
// parent check keeps an ffmpeg started by some other program from counting.
bool ffmpegRunning()
{
    const QDir proc("/proc");
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        // Process folders have a number as name; for entries such as "self" or "sys" toInt() sets
        // isPid to false and they are passed over.
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        // The process may end between the listing and this open. The open then fails and the entry
        // is skipped like one with another name. The content ends with a line break, hence
        // trimmed().
        QFile comm(proc.filePath(entry + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ffmpeg") {
            QFile status(proc.filePath(entry + "/status"));
            if (status.open(QIODevice::ReadOnly) &&
                status.readAll().contains(QByteArray(
                        "PPid:\t" + QByteArray::number(QCoreApplication::applicationPid()))))
                return true;
        }
    }
    return false;
}

} // namespace

// Each test function gets its own folder and its own window on the converter section from init(),
// and cleanup() closes and destroys that window again. The tests click the real buttons; file and
// folder dialogs are replaced by functions that return a prepared answer. Work done in the
// background, such as a folder scan or a conversion, is awaited through the signal the page sends
// at its end, and results are read from the page's list, the widgets, the recorded messages and
// the disk.
class TestGuiConverterPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed first: the window goes while its folder still
    // exists.
    std::unique_ptr<MainWindow> m_window;
    // Holds the messages of the current test only; init() empties it before each one.
    Messages m_messages;
    QString m_longClip; // made once: slow enough to convert that a run can be stopped

    // Needs a window: valid from init() until m_window is reset.
    ConvertFormat &page() { return m_window->convert_format(); }
    // Finds a widget anywhere below the window by object name and type. The result is null if
    // either does not match, and most callers use it unchecked, so renaming a widget in the page
    // means renaming it here.
    template<typename T>
    T *widget(const char *name)
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) { return widget<QPushButton>(name); }
    // The names in the order in which the page holds its files; tests compare that order too.
    QStringList listedNames()
    {
        QStringList names;
        for (const auto &record : page().converter_files())
            names << record.name;
        return names;
    }
    // Collects the info texts of the rows on show. isVisibleTo() leaves out labels that are hidden
    // but still children of the window, and does not depend on the window itself being on screen.
    QStringList rowTexts()
    {
        QStringList texts;
        const auto labels = m_window->findChildren<QLabel *>("converter_file_info");
        for (QLabel *label : labels) {
            if (label->isVisibleTo(m_window.get()))
                texts << label->text();
        }
        return texts;
    }
    // Answers the file dialog with the given paths and clicks the button that opens it. The paths
    // are captured by value because the chooser stays installed in the page after this function
    // has returned. An empty list stands for a cancelled dialog.
    void addFiles(const QStringList &paths)
    {
        page().set_files_chooser([paths] { return paths; });
        button("converter_add_files_btn")->click();
    }
    // Goes through the combo box as a choice by the user would, so the page also refills the
    // quality list for the new format.
    void setFormat(const QString &format)
    {
        widget<QComboBox>("converter_format_combo")->setCurrentText(format);
    }
    // Starts a run and waits until its worker's thread has ended.
    void runToEnd()
    {
        // The spy is set up before the click so that it is already listening when the run starts.
        QSignalSpy ended(&page(), &ConvertFormat::conversion_thread_ended);
        button("convert_start_btn")->click();
        QVERIFY(page().conversion_running());
        // wait() runs the event loop, which lets the page handle the worker's signals, and
        // succeeds only when the signal arrives during the wait.
        QVERIFY(ended.wait(180000));
    }

private slots:
    // Runs once before the first test. The long clip is made here because encoding 120 seconds at
    // 25 frames a second, 3000 frames, for each test that needs it would cost too much time.
    void initTestCase()
    {
        QVERIFY(link_real_engines());
        // This folder must outlive the per-test folders in m_dir, so it is deleted only when the
        // test object itself is destroyed, and the long clip with it.
        QTemporaryDir *shared = new QTemporaryDir;
        shared->setAutoRemove(true);
        connect(this, &QObject::destroyed, [shared] { delete shared; });
        m_longClip = shared->filePath("long.mkv");
        QVERIFY(makeClip(m_longClip, 120, "640x360", 25));
    }

    // Runs before each test. The order matters: the folder has to exist before the window is
    // started on it, and the old messages are dropped before new ones can arrive.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messages = {};
        m_window = start_test_window(m_dir->path(), "converter");
        // Connected once the window is up, so messages shown while it was being started are not
        // recorded. The connection ends with the status bar, so each new window needs its own.
        connect(&m_window->app_status_bar(), &AppStatusBar::message_shown, this,
                [this](const QString &text, const QString &kind) {
                    m_messages.texts << text;
                    m_messages.kinds << kind;
                });
        QCOMPARE(m_window->current_section(), QString("converter"));
    }

    // Runs after each test, also after a failed one, so a conversion still under way is ended by
    // closing the window.
    void cleanup()
    {
        // The window is already gone after the test that closes it during a conversion.
        if (m_window)
            m_window->close();
        m_window.reset();
        // Checked last, when the window is destroyed: an ffmpeg left behind is charged to the test
        // that started it and not to the next one.
        QVERIFY(!ffmpegRunning());
    }

    void page_at_start_and_format_choice()
    {
        QVERIFY(!button("convert_start_btn")->isEnabled());
        QVERIFY(button("convert_cancel_btn")->isHidden());
        QVERIFY(widget<QWidget>("conversion_progress_card")->isHidden());
        QVERIFY(widget<QLabel>("converter_empty_label")->isVisible());
        auto *format = widget<QComboBox>("converter_format_combo");
        auto *quality = widget<QComboBox>("converter_quality_combo");
        QCOMPARE(format->count(), 17);
        QCOMPARE(format->currentText(), QString("MP4"));
        QCOMPARE(quality->currentText(), QString("1080p"));
        QVERIFY(widget<QCheckBox>("converter_keep_original")->isChecked());
        QVERIFY(!widget<QCheckBox>("converter_overwrite")->isChecked());
        QVERIFY(widget<QLineEdit>("converter_output_path")->text().isEmpty());
        // An audio format swaps the video qualities for bit rates, and going back to a video
        // format restores the six entries with 1080p chosen, not the last audio choice.
        setFormat("WAV");
        QCOMPARE(quality->count(), 5);
        QCOMPARE(quality->currentText(), QString("320kbps"));
        setFormat("MKV");
        QCOMPARE(quality->count(), 6);
        QCOMPARE(quality->currentText(), QString("1080p"));
        // Everything is reached with the keyboard and named for assistive tools.
        for (const char *name :
             {"converter_add_files_btn", "converter_add_folder_btn", "converter_clear_files_btn",
              "converter_browse_btn", "converter_open_btn", "convert_start_btn"}) {
            // The name is passed as the message so that a failure tells which button of the loop
            // it was.
            QVERIFY2(button(name)->focusPolicy() & Qt::TabFocus, name);
            QVERIFY2(!button(name)->accessibleName().isEmpty(), name);
        }
        QCOMPARE(format->accessibleName(), QString("Output Format"));
    }

    void add_files_refuses_repeats()
    {
        const QString a = m_dir->filePath("in/a.mp4");
        const QString b = m_dir->filePath("in/b.mkv");
        QVERIFY(writeFile(a, "a"));
        // 1536 bytes are 1.5 times 1024, which the row shows as "1.5 KB".
        QVERIFY(writeFile(b, QByteArray(1536, 'b')));
        // The first path comes twice in one choice: three paths, two rows, and the message counts
        // the two that were added. The files hold only letters, so adding does not depend on
        // playable content.
        addFiles({a, b, a});
        QCOMPARE(listedNames(), QStringList({"a.mp4", "b.mkv"}));
        QVERIFY(m_messages.contains("📁 Added 2 file(s) for conversion"));
        // The output field was empty, so the page filled in the folder of the added files and
        // stored it in the settings as well.
        QCOMPARE(widget<QLineEdit>("converter_output_path")->text(), m_dir->filePath("in"));
        QCOMPARE(m_window->settings().text("last_converter_output"), m_dir->filePath("in"));
        QVERIFY2(rowTexts().contains("Size: 1.5 KB   •   Status: Ready"),
                 qPrintable(rowTexts().join('|')));
        QVERIFY(button("convert_start_btn")->isEnabled());
        QVERIFY(widget<QLabel>("converter_empty_label")->isHidden());

        // A repeat is refused across separate choices too, not just within one.
        addFiles({a});
        QCOMPARE(page().converter_files().size(), 2);

        // Cancelled dialog: nothing changes.
        addFiles({});
        QCOMPARE(page().converter_files().size(), 2);

        // Remove through the row's button, then Clear All.
        QList<QPushButton *> removes;
        // Only buttons on show are taken, as in rowTexts(). They come in row order, so the first
        // belongs to a.mp4.
        for (QPushButton *remove : m_window->findChildren<QPushButton *>("converter_remove_btn")) {
            if (remove->isVisibleTo(m_window.get()))
                removes << remove;
        }
        QCOMPARE(removes.size(), 2);
        QCOMPARE(removes.first()->accessibleName(), QString("Remove a.mp4"));
        removes.first()->click();
        QCOMPARE(listedNames(), QStringList{"b.mkv"});
        QVERIFY(m_messages.contains("🗑️ Removed a.mp4"));
        button("converter_clear_files_btn")->click();
        QVERIFY(page().converter_files().isEmpty());
        QVERIFY(m_messages.contains("🗑️ Cleared all files from converter"));
        QVERIFY(!button("convert_start_btn")->isEnabled());
        // With the list already empty the same button only reports that there is nothing to clear.
        button("converter_clear_files_btn")->click();
        QVERIFY(m_messages.contains("No files to clear"));
    }

    // The scan goes into subfolders, accepts extensions in any case and leaves out readme.txt. The
    // link in "sub" points back to the root: the scan still has to end, and the files reachable
    // through it must not be listed a second time.
    void add_folder_nested_upper_case_and_a_link_loop()
    {
        const QString root = m_dir->filePath("tree");
        QVERIFY(writeFile(root + "/one.mp3", "1"));
        QVERIFY(writeFile(root + "/sub/TWO.MP4", "2"));
        QVERIFY(writeFile(root + "/sub/deep/three.Opus", "3"));
        QVERIFY(writeFile(root + "/sub/readme.txt", "no"));
        QVERIFY(QFile::link(root, root + "/sub/loop"));
        QString askedTitle;
        // The chooser refers to locals of this function. That holds because cleanup() destroys the
        // page before the next test runs.
        page().set_folder_chooser([&](const QString &title, const QString &) {
            askedTitle = title;
            return root;
        });
        auto *addFolder = button("converter_add_folder_btn");
        QSignalSpy ended(&page(), &ConvertFormat::folder_scan_ended);
        addFolder->click();
        QCOMPARE(askedTitle, QString("Select Folder with Media Files"));
        // Read directly after the click, before the event loop runs again, so the button still
        // shows the state of a scan in progress.
        QCOMPARE(addFolder->text(), QString("🔎 Scanning..."));
        QVERIFY(!addFolder->isEnabled());
        QVERIFY(m_messages.contains("🔎 Scanning the selected folder for media files..."));
        QVERIFY(ended.wait(60000));
        QCOMPARE(addFolder->text(), QString("📂 Add Folder"));
        QVERIFY(addFolder->isEnabled());
        // Sorted because the order in which the scan finds files is not part of the check.
        // Capitals sort before small letters, which puts TWO.MP4 first.
        QStringList names = listedNames();
        names.sort();
        QCOMPARE(names, QStringList({"TWO.MP4", "one.mp3", "three.Opus"}));
        QVERIFY(m_messages.contains("📂 Added 3 media file(s) from folder"));
        QCOMPARE(widget<QLineEdit>("converter_output_path")->text(), root);

        // The same folder again: nothing new.
        addFolder->click();
        QVERIFY(ended.wait(60000));
        QCOMPARE(page().converter_files().size(), 3);
        QVERIFY(m_messages.contains("All supported media files from this folder are already in "
                                    "the Converter list."));

        // A folder without media.
        const QString empty = m_dir->filePath("empty");
        QVERIFY(QDir().mkpath(empty));
        page().set_folder_chooser([&](const QString &, const QString &) { return empty; });
        addFolder->click();
        QVERIFY(ended.wait(60000));
        QVERIFY(m_messages.contains("No supported media files were found in the selected "
                                    "folder."));
        // A scan that finds nothing leaves the output folder as it was.
        QCOMPARE(widget<QLineEdit>("converter_output_path")->text(), root);
    }

    void output_folder_browse_and_open()
    {
        const QString target = m_dir->filePath("out");
        QVERIFY(QDir().mkpath(target));
        FileOpener opener;
        // Takes over "file" addresses for the whole program, so no file manager opens and the
        // opener records what was asked for. It lives on this function's stack, which is why the
        // handler is removed again below.
        QDesktopServices::setUrlHandler("file", &opener, "open");
        button("converter_open_btn")->click();
        QVERIFY(m_messages.contains("No converter output folder selected"));
        widget<QLineEdit>("converter_output_path")->setText(m_dir->filePath("nope"));
        button("converter_open_btn")->click();
        QVERIFY(m_messages.contains("Converter output folder does not exist"));
        QString title;
        QString start;
        page().set_folder_chooser([&](const QString &t, const QString &s) {
            title = t;
            start = s;
            return target;
        });
        button("converter_browse_btn")->click();
        QCOMPARE(title, QString("Select Output Folder for Converted Files"));
        // The dialog starts at the path in the field, even though that folder does not exist.
        QCOMPARE(start, m_dir->filePath("nope"));
        QCOMPARE(widget<QLineEdit>("converter_output_path")->text(), target);
        QVERIFY(m_messages.contains("📁 Output folder set to: " + target));
        button("converter_open_btn")->click();
        QDesktopServices::unsetUrlHandler("file");
        // Exactly one: the earlier clicks, with an empty field and with a missing folder, opened
        // nothing.
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first().toLocalFile(), target);
        QVERIFY(m_messages.contains("📁 Opened converter output folder"));
    }

    void start_without_a_folder_asks_and_a_cancel_starts_nothing()
    {
        const QString clip = m_dir->filePath("c.mp4");
        QVERIFY(writeFile(clip, "c"));
        addFiles({clip});
        widget<QLineEdit>("converter_output_path")->clear();
        int asked = 0;
        // An empty path is what a cancelled folder dialog returns.
        page().set_folder_chooser([&](const QString &, const QString &) {
            ++asked;
            return QString();
        });
        button("convert_start_btn")->click();
        // Asked once and not again after the cancel; the run is given up.
        QCOMPARE(asked, 1);
        QVERIFY(m_messages.contains("Please select an output folder for converted files"));
        QVERIFY(!page().conversion_running());
        QVERIFY(widget<QWidget>("conversion_progress_card")->isHidden());

        // An output folder that cannot be made (a file stands where a parent should be).
        QVERIFY(writeFile(m_dir->filePath("plain"), "f"));
        // "plain" is a file, so no folder can be made below it. The field is filled this time, and
        // the run has to stop at creating the folder.
        widget<QLineEdit>("converter_output_path")->setText(m_dir->filePath("plain/out"));
        button("convert_start_btn")->click();
        QVERIFY(m_messages.contains("Cannot create output folder: " +
                                    m_dir->filePath("plain/out")));
        QVERIFY(!page().conversion_running());
    }

    void a_run_with_failures_among_the_files()
    {
        const QString in = m_dir->filePath("in");
        const QString good1 = in + "/good one.mp4";
        const QString text = in + "/not media.mp4";
        const QString empty = in + "/empty.mkv";
        const QString vanished = in + "/vanished.mov";
        // A leading dash, both kinds of quotes and an emoji, then a line break in the next name:
        // the names must reach ffmpeg unchanged and not be read as options or split up.
        const QString odd = in + "/-dash \"quote\" 'single' 🎬.mkv";
        const QString newline = in + "/line\nbreak.mov";
        QVERIFY(makeClip(good1, 2));
        QVERIFY(writeFile(text, "this is not a media file\n"));
        QVERIFY(writeFile(empty, ""));
        QVERIFY(makeClip(vanished, 1));
        QVERIFY(makeClip(odd, 1));
        QVERIFY(makeClip(newline, 1));
        addFiles({good1, text, empty, vanished, odd, newline});
        QCOMPARE(page().converter_files().size(), 6);
        // Removed after it was listed, so the file is missing only when its turn comes in the run.
        QVERIFY(QFile::remove(vanished));
        const QString out = m_dir->filePath("made/here"); // created by Start
        widget<QLineEdit>("converter_output_path")->setText(out);
        setFormat("MP3");

        // Start stays disabled from the first per-file error until the worker's thread ended.
        QList<bool> startEnabledAtErrors;
        QObject listening; // the connection ends with this test function
        // The function refers to startEnabledAtErrors, so "listening" must stay declared after
        // that list: locals are destroyed in reverse order, and the connection is cut before the
        // list goes.
        connect(&m_window->app_status_bar(), &AppStatusBar::message_shown, &listening,
                [&](const QString &message) {
                    if (message.startsWith("Conversion error: "))
                        startEnabledAtErrors << button("convert_start_btn")->isEnabled();
                });
        runToEnd();

        QVERIFY(QFileInfo(out).isDir());
        // The size of a missing file is 0, so "greater than 0" covers both that the file exists
        // and that it has content.
        QVERIFY(QFileInfo(out + "/good one.mp3").size() > 0);
        QVERIFY(QFileInfo(out + "/-dash \"quote\" 'single' 🎬.mp3").size() > 0);
        QVERIFY(QFileInfo(out + "/line\nbreak.mp3").size() > 0);
        // Nothing half-written for the failures.
        QVERIFY(!QFileInfo::exists(out + "/not media.mp3"));
        QVERIFY(!QFileInfo::exists(out + "/empty.mp3"));
        QVERIFY(!QFileInfo::exists(out + "/vanished.mp3"));
        // One message each, naming its file.
        QCOMPARE(m_messages.count("Conversion error: "), 3);
        // Only the beginning is compared, since the reason after the name differs from file to
        // file; for the vanished file the reason is checked as well.
        QVERIFY(m_messages.contains("Conversion error: not media.mp4: "));
        QVERIFY(m_messages.contains("Conversion error: empty.mkv: "));
        QVERIFY(m_messages.contains("Conversion error: vanished.mov: Input file not found"));
        QCOMPARE(startEnabledAtErrors, QList<bool>({false, false, false}));
        QVERIFY(m_messages.contains("🎉 3 file(s) converted successfully"));
        // The three numbers add up to the six files given: 3 + 0 + 3.
        QCOMPARE(widget<QLabel>("conversion_status_label")->text(),
                 QString("Conversion finished: 3 converted, 0 skipped, 3 failed"));
        // The failed files stay listed, marked, for another try; the converted ones left.
        QCOMPARE(listedNames(), QStringList({"not media.mp4", "empty.mkv", "vanished.mov"}));
        QCOMPARE(rowTexts().filter("Status: Failed").size(), 3);
        saveScreenshot(m_window.get(), "after_failures");
        QVERIFY(button("convert_start_btn")->isVisible());
        QVERIFY(button("convert_start_btn")->isEnabled());
        QVERIFY(button("convert_cancel_btn")->isHidden());
        // The bar measures files dealt with, not files converted, so it is full in spite of three
        // failures.
        QCOMPARE(widget<QProgressBar>("conversion_progress_bar")->value(), 100);
        // Originals are kept by default.
        QVERIFY(QFileInfo::exists(good1));
    }

    // Both clips would become clip.mp3 in the same folder. The first in the list is converted; the
    // second is refused even with overwrite switched on.
    void the_same_output_name_twice()
    {
        const QString mov = m_dir->filePath("in/clip.mov");
        const QString mkv = m_dir->filePath("in/clip.mkv");
        QVERIFY(makeClip(mov, 1));
        QVERIFY(makeClip(mkv, 1));
        addFiles({mov, mkv});
        const QString out = m_dir->filePath("out");
        widget<QLineEdit>("converter_output_path")->setText(out);
        setFormat("MP3");
        // The harshest pair of settings: the original of the first clip is deleted after its
        // conversion. If the second were then allowed to overwrite clip.mp3, nothing of the first
        // would be left.
        widget<QCheckBox>("converter_keep_original")->setChecked(false);
        widget<QCheckBox>("converter_overwrite")->setChecked(true);
        runToEnd();
        QVERIFY(QFileInfo(out + "/clip.mp3").size() > 0);
        QVERIFY(m_messages.contains("Conversion error: clip.mkv was not converted: its output "
                                    "clip.mp3 is the file just converted from clip.mov."));
        // The first original went with its complete output; the second is kept.
        QVERIFY(!QFileInfo::exists(mov));
        QVERIFY(QFileInfo::exists(mkv));
        QCOMPARE(listedNames(), QStringList{"clip.mkv"});
    }

    void an_existing_output_is_skipped_with_the_overwrite_warning()
    {
        const QString clip = m_dir->filePath("in/song.wav");
        QVERIFY(QDir().mkpath(m_dir->filePath("in")));
        // Calls ffmpeg directly because makeClip() always adds a picture. This path does not
        // create folders, so the one above is made by hand.
        QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", clip}));
        const QString out = m_dir->filePath("out");
        // Plain text instead of sound, so that the comparison at the end shows any change to the
        // file.
        QVERIFY(writeFile(out + "/song.mp3", "already here"));
        addFiles({clip});
        widget<QLineEdit>("converter_output_path")->setText(out);
        setFormat("MP3");
        runToEnd();
        QVERIFY(m_messages.contains(
                "⚠️ Output file already exists. Choose another folder, rename "
                "the file, or enable overwrite."));
        // A skipped file stays in the list like a failed one, so it can be tried again with
        // another choice.
        QCOMPARE(listedNames(), QStringList{"song.wav"});
        QVERIFY(rowTexts().first().contains("Skipped"));
        QFile kept(out + "/song.mp3");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("already here"));
    }

    void cancel_stops_ffmpeg_and_removes_the_partial_output()
    {
        addFiles({m_longClip});
        const QString out = m_dir->filePath("out");
        widget<QLineEdit>("converter_output_path")->setText(out);
        setFormat("MP4");
        QSignalSpy ended(&page(), &ConvertFormat::conversion_thread_ended);
        button("convert_start_btn")->click();
        auto *status = widget<QLabel>("conversion_status_label");
        // Waits for real progress, not just for the start. The check includes the dots because a
        // plain "0%" would also match 10%: "... 10%" does not end with "... 0%".
        QTRY_VERIFY_WITH_TIMEOUT(status->text().contains("Converting file 1 of 1") &&
                                         !status->text().endsWith("... 0%"),
                                 120000);
        QVERIFY(ffmpegRunning());
        // The output appears under its final name while it is still being written. This makes the
        // check after the cancel meaningful: the file was there and has been removed.
        QVERIFY(QFileInfo::exists(out + "/long.mp4"));
        saveScreenshot(m_window.get(), "running");
        button("convert_cancel_btn")->click();
        // Looked at before the event loop runs again, while the worker has not yet reported its
        // end. The disabled button prevents a second cancel.
        QCOMPARE(button("convert_cancel_btn")->text(), QString("⛔  Cancelling..."));
        QVERIFY(!button("convert_cancel_btn")->isEnabled());
        QVERIFY(m_messages.contains("⛔ Cancelling conversion..."));
        QVERIFY(ended.wait(60000));
        QVERIFY(m_messages.contains("⛔ Conversion cancelled safely"));
        QCOMPARE(status->text(), QString("⛔ Conversion cancelled"));
        QVERIFY(!QFileInfo::exists(out + "/long.mp4"));
        QVERIFY(!ffmpegRunning());
        QCOMPARE(listedNames(), QStringList{"long.mkv"});
        QVERIFY(button("convert_start_btn")->isEnabled());
        // The card does not go at once when the run ends, so its hiding is awaited for up to 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(widget<QWidget>("conversion_progress_card")->isHidden(), 10000);
    }

    void closing_the_window_during_a_conversion()
    {
        addFiles({m_longClip});
        const QString out = m_dir->filePath("out");
        widget<QLineEdit>("converter_output_path")->setText(out);
        setFormat("WEBM");
        button("convert_start_btn")->click();
        // Both are needed: the file on disk and the running process show that the close comes in
        // the middle of the work.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + "/long.webm") && ffmpegRunning(), 120000);
        QVERIFY(m_window->close());
        // The close waited for the worker within its budget: nothing is left pending.
        QCOMPARE(m_window->pending_worker_count(), 0);
        // Checked while the window object still exists, so it is close() that has to stop ffmpeg
        // and remove the partial file, not the destructor.
        QVERIFY(!ffmpegRunning());
        QVERIFY(!QFileInfo::exists(out + "/long.webm"));
        // Destroyed here as part of the test; cleanup() then finds no window and skips its own
        // close.
        m_window.reset();
    }
};

// The .moc include below is needed because a class with Q_OBJECT stands in a .cpp file: it brings
// in the generated code through which Qt Test finds the private slots.
TOLBRIN_GUI_TEST_MAIN(TestGuiConverterPage)

#include "tst_gui_converter_page.moc"
