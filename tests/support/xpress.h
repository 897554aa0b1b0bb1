#pragma once

// Presses a button as a user does: the pointer moves to the button's centre and clicks through
// the X server (XTest, on a connection of its own), so that the program handles a real event
// with the server's time on it, as it would a click of the mouse. Keys are typed the same way.

#include <QAbstractButton>
#include <QSignalSpy>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace testing_support {

inline xcb_connection_t* pointerConnection()
{
    static xcb_connection_t* connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        return xcb_connection_has_error(c) ? nullptr : c;
    }();
    return connection;
}

inline xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Moves the pointer to a point of the screen and clicks a button there: the left (1) unless
// another is named (3, the right).
inline void clickThroughServer(QPoint where, std::uint8_t button = 1)
{
    xcb_connection_t* c = pointerConnection();
    if (!c)
        return;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rootWindow(c),
        static_cast<std::int16_t>(where.x()), static_cast<std::int16_t>(where.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// Moves the pointer to a point of the screen, pressing nothing.
inline void moveThroughServer(QPoint where)
{
    xcb_connection_t* c = pointerConnection();
    if (!c)
        return;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rootWindow(c),
        static_cast<std::int16_t>(where.x()), static_cast<std::int16_t>(where.y()), 0);
    xcb_flush(c);
}

// Key symbols of the keys the tests type (X11/keysymdef.h).
namespace keysym {
    constexpr std::uint32_t space = 0x0020;
    constexpr std::uint32_t c = 0x0063;
    constexpr std::uint32_t n = 0x006e;
    constexpr std::uint32_t right = 0xff53;
    constexpr std::uint32_t escape = 0xff1b;
    constexpr std::uint32_t returnKey = 0xff0d;
    constexpr std::uint32_t f5 = 0xffc2;
    constexpr std::uint32_t controlLeft = 0xffe3;
} // namespace keysym

// The key of the server's keyboard that gives the symbol unshifted; 0 when none does.
inline xcb_keycode_t keycodeOf(std::uint32_t symbol)
{
    xcb_connection_t* c = pointerConnection();
    if (!c)
        return 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(c,
        xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t found = 0;
    for (int key = 0; key < count && !found; ++key) {
        if (symbols[key * mapping->keysyms_per_keycode] == symbol)
            found = static_cast<xcb_keycode_t>(setup->min_keycode + key);
    }
    std::free(mapping);
    return found;
}

// Types one key, with the keys held down that are named first (Control, say), through the
// server to whichever window has the keyboard. False when the keyboard lacks one of the keys.
inline bool typeThroughServer(std::initializer_list<std::uint32_t> symbols)
{
    xcb_connection_t* c = pointerConnection();
    if (!c)
        return false;
    std::vector<xcb_keycode_t> keys;
    for (const std::uint32_t symbol : symbols) {
        keys.push_back(keycodeOf(symbol));
        if (!keys.back())
            return false;
    }
    for (const xcb_keycode_t key : keys)
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    return true;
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
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rootWindow(c),
        static_cast<std::int16_t>(centre.x()), static_cast<std::int16_t>(centre.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    return clicked.count() > 0 || clicked.wait(5000);
}

} // namespace testing_support
