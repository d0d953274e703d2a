/*
 * Builds a titled page with one card that carries a fixed heading and the caller's note, and hands
 * it back for the caller to place.
 */
#include "gui/pages/placeholder_page.h"

#include "core/window_layout.h"
#include "gui/main_window.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

// The page is made a child of the window, so Qt frees it with the window.
QWidget *make_placeholder_page(MainWindow &window, const QString &key, const QString &note)
{
    const NavigationPage *entry = navigation_page(key);
    auto *page = new QWidget(&window);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(12);

    // A key without a navigation entry gives a null entry, and the key itself becomes the title.
    auto *title = new QLabel(entry ? entry->title_part : key, page);
    title->setObjectName(QStringLiteral("page_title"));
    layout->addWidget(title);

    auto *card = new QFrame(page);
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(10);
    auto *heading = new QLabel(QStringLiteral("🚧 This page is not built yet"), card);
    heading->setObjectName(QStringLiteral("content_title"));
    cardLayout->addWidget(heading);
    auto *text = new QLabel(note, card);
    text->setObjectName(QStringLiteral("placeholder_note"));
    text->setWordWrap(true);
    // The rule names the label's object name, so it styles this label alone.
    text->setStyleSheet(QStringLiteral("QLabel#placeholder_note { background: transparent; "
                                       "font-size: 14px; }"));
    cardLayout->addWidget(text);
    layout->addWidget(card);
    layout->addStretch(1);
    return page;
}
