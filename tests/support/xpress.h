#pragma once

// Presses a button as a user does: the pointer moves to the button's centre and clicks through
// the X server (XTest, on a connection of its own), so that the program handles a real event
// with the server's time on it, as it would a click of the mouse.

#include <QAbstractButton>
#include <QSignalSpy>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testing_support {

inline xcb_connection_t* pointerConnection()
{
    static xcb_connection_t* connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        return xcb_connection_has_error(c) ? nullptr : c;
    }();
    return connection;
}

// True once the button has reported the click; false if the X server could not be reached
// or the click did not arrive within five seconds.
inline bool pressThroughServer(QAbstractButton* button)
{
    xcb_connection_t* c = pointerConnection();
    if (!c || !button)
        return false;
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const QPoint centre = button->mapToGlobal(button->rect().center());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
        static_cast<std::int16_t>(centre.x()), static_cast<std::int16_t>(centre.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    return clicked.count() > 0 || clicked.wait(5000);
}

} // namespace testing_support
