#pragma once

#include <QList>
#include <QString>

#include <cstdint>

struct xcb_connection_t;
class QWidget;

// The window manager's view of the display, read from the root window
// through a connection of its own: whether a window manager runs, and the
// stacking order of the windows it manages (_NET_CLIENT_LIST_STACKING,
// bottom to top).
class WindowStacking
{
public:
    WindowStacking();
    ~WindowStacking();
    WindowStacking(const WindowStacking &) = delete;
    WindowStacking &operator=(const WindowStacking &) = delete;

    bool Connected() const { return m_connection != nullptr; }
    // A window manager that follows the EWMH announces itself on the root window.
    bool WindowManagerRuns();
    // The managed windows, bottom to top.
    QList<std::uint32_t> Stacking();
    // The position of `window` in Stacking(), -1 when the manager does not (yet) manage it.
    int Position(const QWidget &window);

private:
    QList<std::uint32_t> WindowsOf(const char *property);

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
};
