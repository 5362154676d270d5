/*
 * Opens its own XCB connection to the display and reads EWMH properties from the default screen's
 * root window. WindowsOf fetches a window-list property; WindowManagerRuns and Stacking build on
 * it, and Position looks up a widget's native id in the stacking list. When the connection fails,
 * m_connection stays null, so queries answer an empty list or -1.
 */
#include "WindowStacking.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

WindowStacking::WindowStacking()
{
    int screenNumber = 0;
    // A null display name makes xcb use the DISPLAY variable, and screenNumber receives the
    // default screen.
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // If the setup lists fewer screens than the default number, rem reaches 0 and the object stays
    // unconnected.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
}

WindowStacking::~WindowStacking()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QList<std::uint32_t> WindowStacking::WindowsOf(const char *property)
{
    QList<std::uint32_t> windows;
    if (!m_connection)
        return windows;
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, std::uint16_t(std::strlen(property)), property), nullptr);
    if (!atom)
        return windows;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE)
        return windows; // nobody ever set it
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, name, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!reply)
        return windows;
    if (reply->format == 32) {
        const auto *ids = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        // The length is in bytes; for example, 12 bytes give 3 windows.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            windows.append(ids[i]);
    }
    std::free(reply);
    return windows;
}

bool WindowStacking::WindowManagerRuns()
{
    return !WindowsOf("_NET_SUPPORTING_WM_CHECK").isEmpty();
}

QList<std::uint32_t> WindowStacking::Stacking()
{
    return WindowsOf("_NET_CLIENT_LIST_STACKING");
}

int WindowStacking::Position(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle)
        return -1;
    // The list runs bottom to top, so a greater index means higher in the stack; an unmanaged or
    // hidden window gives -1.
    return int(Stacking().indexOf(std::uint32_t(handle->winId())));
}
