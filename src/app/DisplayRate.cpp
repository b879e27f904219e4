/*
 * Asks the X server which mode each CRTC shows and works out a refresh rate from that mode's
 * timings. The query opens a connection, checks the RandR version, then walks the CRTCs, looking
 * up each mode id in the screen resources fetched once before the loop. The arithmetic stands
 * apart and needs no display.
 */
#include "app/DisplayRate.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace {

// Screen resources name a monitor's mode by its id.
const XRRModeInfo* modeNamed(const XRRScreenResources& resources, RRMode id) {
    // The result points into `resources` and is valid only as long as they are.
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id) {
            return &resources.modes[i];
        }
    }
    return nullptr;
}

double rateOf(const XRRModeInfo& mode) {
    return DisplayRate::ofMode(mode.dotClock, mode.hTotal, mode.vTotal, (mode.modeFlags & RR_Interlace) != 0,
                               (mode.modeFlags & RR_DoubleScan) != 0);
}

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct FreeResources {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct FreeCrtc {
    void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
};

}  // namespace

double DisplayRate::ofMode(unsigned long dotClock, unsigned lineTotal, unsigned frameTotal, bool interlaced,
                           bool doubleScan) {
    if (dotClock == 0 || lineTotal == 0 || frameTotal == 0) {
        return 0.0;
    }
    // 148500000 Hz over 2200 x 1125 gives 60. Converting before multiplying keeps large totals
    // from wrapping in unsigned arithmetic.
    double rate = static_cast<double>(dotClock) / (static_cast<double>(lineTotal) * static_cast<double>(frameTotal));
    // An interlaced mode shows a field, half the lines, at each refresh; a double-scanned one shows every line twice.
    if (interlaced) {
        rate *= 2.0;
    }
    if (doubleScan) {
        rate /= 2.0;
    }
    return rate;
}

double DisplayRate::of(const sf::Window& window) {
    // A connection of its own: the window library's is not handed out. Asked only when a window is made or the
    // pacing changes.
    const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // CRTC requests came with RandR 1.2. The null test comes first because the later calls use the
    // connection.
    if (!display || !XRRQueryExtension(display.get(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display.get(), &major, &minor) || (major == 1 && minor < 2)) {
        return 0.0;
    }
    const std::unique_ptr<XRRScreenResources, FreeResources> resources(
        XRRGetScreenResourcesCurrent(display.get(), DefaultRootWindow(display.get())));
    if (!resources) {
        return 0.0;
    }
    const sf::Vector2i middle = window.getPosition() + sf::Vector2i(window.getSize() / 2u);
    double firstLit = 0.0;
    for (int i = 0; i < resources->ncrtc; ++i) {
        const std::unique_ptr<XRRCrtcInfo, FreeCrtc> crtc(
            XRRGetCrtcInfo(display.get(), resources.get(), resources->crtcs[i]));
        // A CRTC that is switched off has mode None and is passed over.
        const XRRModeInfo* mode = crtc && crtc->mode != None ? modeNamed(*resources, crtc->mode) : nullptr;
        if (mode == nullptr) {
            continue;
        }
        // The far edges are exclusive: a monitor at 0, 1920 wide, ends at 1919. The casts keep
        // negative positions from being compared as unsigned.
        const bool under = middle.x >= crtc->x && middle.y >= crtc->y &&
                           middle.x < crtc->x + static_cast<int>(crtc->width) &&
                           middle.y < crtc->y + static_cast<int>(crtc->height);
        if (under) {
            return rateOf(*mode);
        }
        // A rate of 0 leaves the place open for the next lit monitor.
        if (firstLit == 0.0) {
            firstLit = rateOf(*mode);
        }
    }
    return firstLit;
}
