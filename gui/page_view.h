#pragma once

#include <QString>

struct ResponsiveProfile;
struct ThemePalette;

// What the window asks of each of its pages: to build itself, to lay itself out for the window's
// width band and to draw itself in a theme's colours. The window runs these for every page in one
// loop, in the order the pages are built; a page touches only its own widgets. Both passes may run
// again and again with the same values and before the page is built (they do nothing then).
class PageView
{
public:
    virtual ~PageView() = default;

    // The key the page is registered under ("add_url", "queue", ...).
    virtual QString page_key() const = 0;
    // Builds the page and registers it with the window. A page is built with the current layout
    // and theme, so it looks as the same page would after relayout() and
    // set_style_sheet_if_changed().
    virtual void build() = 0;
    // Sizes for the window's width band and the configured font size.
    virtual void relayout(const ResponsiveProfile &profile) = 0;
    // Colours, and the sizes that go with them, for a theme. Everything of the page that depends
    // on the theme is set here, so that a restyled page looks as if it had been built in that
    // theme.
    virtual void restyle(const ThemePalette &palette) = 0;

protected:
    PageView() = default;
    PageView(const PageView &) = default;
    PageView &operator=(const PageView &) = default;
};
