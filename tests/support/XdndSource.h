// A desktop file manager dragging files onto a window, as the tests' second X client: the XDND protocol
// (version 5) spoken from its own X connection. It offers text/uri-list (and text/plain) from a window of its
// own, enters the target window, moves over it to a point, waits for the target's status, drops, answers the
// target's request for XdndSelection with the URI list and waits for XdndFinished. Every wait is for the
// target's answer, bounded by a deadline on the wall clock; the drag runs on the caller's thread, so a test
// whose own thread pumps the target runs it on another thread.
#pragma once

#include <chrono>
#include <string>
#include <thread>

// X headers last (their macros must not reach other headers).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testsupport {

// What the target answered.
struct XdndResult {
    bool aware = false;    // the target window says it speaks XDND (XdndAware)
    bool status = false;   // a status came for the position
    bool accepted = false; // the status accepted the drop
    bool finished = false; // XdndFinished came after the drop
    bool taken = false;    // ... saying the drop was taken
    bool asked = false;    // the target asked for the file list
};

class XdndSource {
public:
    explicit XdndSource(const std::string& display) { m_dpy = XOpenDisplay(display.c_str()); }
    ~XdndSource() {
        if (m_dpy) {
            if (m_source)
                XDestroyWindow(m_dpy, m_source);
            XCloseDisplay(m_dpy);
        }
    }
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool Ok() const { return m_dpy != nullptr; }

    // Drags the URI list (lines ended by CR LF) onto the X window `target` and drops it at the root point
    // (x, y). With bDrop false the drag leaves the window again instead of dropping.
    XdndResult Drag(Window target, int x, int y, const std::string& uriList, bool bDrop = true,
                    std::chrono::seconds bound = std::chrono::seconds(30)) {
        XdndResult r;
        if (!m_dpy)
            return r;
        const Atom aware = Intern("XdndAware"), enter = Intern("XdndEnter"),
                   position = Intern("XdndPosition"), status = Intern("XdndStatus"),
                   leave = Intern("XdndLeave"), drop = Intern("XdndDrop"), finished = Intern("XdndFinished"),
                   selection = Intern("XdndSelection"), copy = Intern("XdndActionCopy"),
                   uris = Intern("text/uri-list"), plain = Intern("text/plain");
        {
            Atom type = 0;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_dpy, target, aware, 0, 1, False, XA_ATOM, &type, &format, &n, &after,
                                   &data) == Success &&
                data) {
                r.aware = n == 1 && format == 32 && reinterpret_cast<long*>(data)[0] >= 5;
                XFree(data);
            }
        }
        if (!r.aware)
            return r;
        if (!m_source) {
            XSetWindowAttributes a{};
            a.override_redirect = True;
            m_source = XCreateWindow(m_dpy, DefaultRootWindow(m_dpy), -10, -10, 1, 1, 0, CopyFromParent,
                                     InputOnly, CopyFromParent, CWOverrideRedirect, &a);
        }
        XSetSelectionOwner(m_dpy, selection, m_source, CurrentTime);
        Send(target, enter, 5L << 24, (long)uris, (long)plain, 0);
        Send(target, position, 0, ((long)x << 16) | (y & 0xFFFF), CurrentTime, (long)copy);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        XEvent ev;
        while (!r.status && Next(deadline, &ev)) {
            if (ev.type == ClientMessage && ev.xclient.message_type == status &&
                (Window)ev.xclient.data.l[0] == target) {
                r.status = true;
                r.accepted = (ev.xclient.data.l[1] & 1) != 0;
            }
        }
        if (!bDrop || !r.status) {
            Send(target, leave, 0, 0, 0, 0);
            return r;
        }
        Send(target, drop, 0, CurrentTime, 0, 0);
        while (!r.finished && Next(deadline, &ev)) {
            if (ev.type == SelectionRequest && ev.xselectionrequest.selection == selection) {
                XSelectionRequestEvent& q = ev.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = q.requestor;
                reply.selection = q.selection;
                reply.target = q.target;
                reply.time = q.time;
                if (q.target == uris && q.property) {
                    r.asked = true;
                    XChangeProperty(m_dpy, q.requestor, q.property, uris, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(uriList.data()),
                                    (int)uriList.size());
                    reply.property = q.property;
                }
                XSendEvent(m_dpy, q.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
                XFlush(m_dpy);
            } else if (ev.type == ClientMessage && ev.xclient.message_type == finished &&
                       (Window)ev.xclient.data.l[0] == target) {
                r.finished = true;
                r.taken = (ev.xclient.data.l[1] & 1) != 0;
            }
        }
        return r;
    }

    // A "file://" URI of a local path, its bytes outside the unreserved ones escaped.
    static std::string FileUri(const std::string& path) {
        static const char hex[] = "0123456789ABCDEF";
        std::string out = "file://";
        for (unsigned char c : path) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                c == '-' || c == '_' || c == '.' || c == '~')
                out += (char)c;
            else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

private:
    Atom Intern(const char* name) { return XInternAtom(m_dpy, name, False); }
    void Send(Window target, Atom type, long l1, long l2, long l3, long l4) {
        XClientMessageEvent m{};
        m.type = ClientMessage;
        m.display = m_dpy;
        m.window = target;
        m.message_type = type;
        m.format = 32;
        m.data.l[0] = (long)m_source;
        m.data.l[1] = l1;
        m.data.l[2] = l2;
        m.data.l[3] = l3;
        m.data.l[4] = l4;
        XSendEvent(m_dpy, target, False, NoEventMask, reinterpret_cast<XEvent*>(&m));
        XFlush(m_dpy);
    }
    // The next event for this connection, waiting until the deadline at most.
    bool Next(std::chrono::steady_clock::time_point deadline, XEvent* ev) {
        using namespace std::chrono_literals;
        while (std::chrono::steady_clock::now() < deadline) {
            if (XPending(m_dpy)) {
                XNextEvent(m_dpy, ev);
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    Display* m_dpy = nullptr;
    Window m_source = 0;
};

} // namespace testsupport
