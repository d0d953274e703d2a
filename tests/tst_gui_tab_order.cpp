// The window from the keyboard alone: on every page (and every settings tab), Tab walks the
// controls in reading order (top to bottom; left to right within a row; one column after the
// other) and every control it reaches has a name an assistive tool can read out.
#include "core/window_layout.h"
#include "gui/main_window.h"
#include "gui/pages/converter_page.h"
#include "gui/pages/queue_page.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name a screen reader announces: the accessible name, else a button's text when it has
// words (a lone symbol such as "✕" says nothing).
QString spokenName(QWidget *widget)
{
    if (!widget->accessibleName().trimmed().isEmpty())
        return widget->accessibleName();
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = button->text();
        for (const QChar c : text)
            if (c.isLetter())
                return text;
    }
    return {};
}

QRect placeOf(QWidget *widget);

QString describe(QWidget *widget)
{
    const QRect area = placeOf(widget);
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7")
            .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                 spokenName(widget))
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
}

// Where each widget was when Tab reached it: a scrolled area shows the focused widget, so that
// is where a person sees it, wherever the area is scrolled afterwards.
QHash<QWidget *, QRect> g_places;

QRect placeOf(QWidget *widget)
{
    const auto seen = g_places.constFind(widget);
    if (seen != g_places.cend())
        return *seen;
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// Whether Tab going from a to b goes backwards: up, unless into a column wholly to the right,
// or left within the same row.
bool goesBack(QWidget *a, QWidget *b)
{
    const QRect ra = placeOf(a);
    const QRect rb = placeOf(b);
    const bool sameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    if (sameRow)
        return rb.right() < ra.left();
    if (rb.center().y() < ra.top())
        return rb.left() < ra.right() - 4;
    return false;
}

} // namespace

class TestGuiTabOrder : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;

    // The widgets of the shown page that Tab reaches, in the order it reaches them, starting
    // from the page's sidebar button.
    QList<QWidget *> walk(const QString &key)
    {
        QList<QWidget *> order;
        g_places.clear();
        QWidget *page = m_window->current_page();
        auto *start = m_window->findChild<QWidget *>(QStringLiteral("nav_button_") + key);
        if (!start)
            start = m_window->findChild<QWidget *>(QStringLiteral("sidebar_settings_button"));
        if (!start)
            return order;
        start->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([start] { return start->hasFocus(); }))
            return order;
        for (int i = 0; i < 600; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (!now || now == start)
                break;
            if (page->isAncestorOf(now) && !order.contains(now)) {
                order << now;
                g_places.insert(now, QRect(now->mapTo(now->window(), QPoint(0, 0)), now->size()));
            }
        }
        return order;
    }

    QStringList problems(const QString &where, const QList<QWidget *> &order)
    {
        QStringList names;
        for (QWidget *widget : order)
            names << spokenName(widget);
        qInfo().noquote() << where << QStringLiteral("(%1):").arg(order.size())
                          << names.join(QStringLiteral(" | "));
        QStringList found;
        if (order.isEmpty())
            found << where + QStringLiteral(": Tab reaches nothing on the page");
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (spokenName(order.at(i)).isEmpty())
                found << where + QStringLiteral(": no name: ") + describe(order.at(i));
            if (i > 0 && goesBack(order.at(i - 1), order.at(i)))
                found << where + QStringLiteral(": back from ") + describe(order.at(i - 1)) +
                                 QStringLiteral(" to ") + describe(order.at(i));
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        qputenv("TOLBRIN_FAKE_SCRIPT_TEXT", "hang");
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = start_test_window(m_dir->path());
        QTRY_COMPARE(m_window->page_keys().size(), 7);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Cards on the queue and files in the converter list, whose buttons Tab also reaches.
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_window->queue_page().add_url_to_queue(
                    QStringLiteral("https://vimeo.com/5151%1").arg(i),
                    QVariantMap{{QStringLiteral("title"), QStringLiteral("Clip %1").arg(i)}}));
        QStringList files;
        for (int i = 0; i < 2; ++i) {
            files << m_dir->filePath(QStringLiteral("input %1.mp4").arg(i));
            QFile file(files.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        m_window->convert_format().set_files_chooser([files] { return files; });
        m_window->convert_format().add_converter_files();
    }

    void cleanupTestCase()
    {
        m_window->close();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->pending_worker_count(), 0, 20000);
        m_window.reset();
    }

    void pages_data()
    {
        QTest::addColumn<QString>("key");
        for (const NavigationPage &page : navigation_pages())
            QTest::newRow(qPrintable(page.key)) << page.key;
    }

    void pages()
    {
        QFETCH(QString, key);
        m_window->show_page(key);
        QCOMPARE(m_window->current_section(), key);
        QStringList found;
        if (auto *tabs = m_window->current_page()->findChild<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                const QList<QWidget *> order = walk(key);
                found += problems(key + QStringLiteral(", ") + tabs->tabText(i), order);
            }
        } else {
            found += problems(key, walk(key));
        }
        for (const QString &problem : found)
            qWarning().noquote() << problem;
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) +
                                             QStringLiteral(" problems, listed above")));
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiTabOrder)

#include "tst_gui_tab_order.moc"
