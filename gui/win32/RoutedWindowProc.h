// The window procedure of a window that belongs to an object: the object comes with
// CreateWindowExW's last argument, learns its handle at WM_NCCREATE and forgets it after
// WM_NCDESTROY; every message between goes to its handler.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

template <class TObject, HWND TObject::*Handle,
          LRESULT (TObject::*Handler)(UINT message, WPARAM wParam, LPARAM lParam)>
LRESULT CALLBACK RoutedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TObject* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<TObject*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->*Handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<TObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = (self->*Handler)(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->*Handle = nullptr;
    }
    return result;
}

// Registers a window class of the program's own, with no extra class or window bytes;
// true when it is there (registered before, too). The cursor, background and icon may
// be none: the window then chooses them.
inline bool RegisterOwnWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor,
                                   HBRUSH background, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
