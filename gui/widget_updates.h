#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// Setters that leave a widget alone when it already has the value. Each real change re-polishes
// the widget or drops its cached size hint, and measuring text again is not free (every colour
// emoji in it is decoded anew), so the theme and layout passes, which run again and again with
// mostly the same values, change only what differs.

inline void set_style_sheet_if_changed(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

template<typename TextWidget>
void set_text_if_changed(TextWidget *widget, const QString &text)
{
    if (widget->text() != text)
        widget->setText(text);
}

inline void set_font_if_changed(QWidget *widget, const QFont &font)
{
    if (widget->font() != font || widget->font().resolveMask() != font.resolveMask())
        widget->setFont(font);
}
