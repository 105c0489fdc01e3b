// Alone in its file: SDL_syswm.h brings in Xlib's macros.
#include "platform/desktop/server_presenter.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

struct ServerPresenter::Server {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    XRenderPictFormat* format = nullptr;
    Picture windowPicture = 0;
    // The picture's copy on the server, and the image it is sent from.
    Pixmap pixmap = 0;
    Picture source = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    // Where the server can read the image from memory shared with it (MIT-SHM);
    // otherwise the image goes through the connection, in the presenter's own pixels.
    bool canShare = false;
    // Where the server also makes pixmaps of shared memory: the pixmap's
    // pixels are then the image's own, and nothing is sent to it.
    bool canSharePixmap = false;
    bool pixmapShared = false;
    XShmSegmentInfo shared{};

    void freePicture() {
        // The pixmap first: a shared one holds the segment on the server.
        if (source) XRenderFreePicture(display, source);
        if (pixmap) XFreePixmap(display, pixmap);
        if (shared.shmaddr) {
            XShmDetach(display, &shared);
            XSync(display, False);
            shmdt(shared.shmaddr);
            shared = {};
        }
        if (image) {
            image->data = nullptr;  // not Xlib's to free
            XDestroyImage(image);
        }
        image = nullptr;
        source = 0;
        pixmap = 0;
        pixmapShared = false;
    }
    ~Server() {
        freePicture();
        if (gc) XFreeGC(display, gc);
        if (windowPicture) XRenderFreePicture(display, windowPicture);
        XSync(display, False);
    }
};

namespace {

// Whether the server keeps pixels of the depth in 32 bits, as the image is.
bool thirtyTwoBitPixels(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return found;
}

XFixed fixed(int units) { return static_cast<XFixed>(units); }

// Shared memory is the local server's only, and may still be refused.
bool sharingFailed = false;
int noteSharingFailed(Display*, XErrorEvent*) {
    sharingFailed = true;
    return 0;
}

// Makes the request with the server's refusal noted rather than fatal, and
// waits for the answer: whether the server took it.
template <typename Request>
bool serverTakes(Display* display, Request request) {
    XSync(display, False);
    sharingFailed = false;
    const auto previous = XSetErrorHandler(noteSharingFailed);
    request();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !sharingFailed;
}

bool localServer(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// An image of the picture's size in a segment shared with the server, or
// null. Writable by the server where a pixmap is to be made of it (the
// server never draws into that pixmap).
XImage* sharedImage(Display* display, Visual* visual, int depth, int width, int height, bool writable,
                    XShmSegmentInfo& shared) {
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shared,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return nullptr;
    shared.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height),
                          IPC_CREAT | 0600);
    void* at = shared.shmid >= 0 ? shmat(shared.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (at == reinterpret_cast<void*>(-1)) {
        if (shared.shmid >= 0) shmctl(shared.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        shared = {};
        return nullptr;
    }
    shared.shmaddr = image->data = static_cast<char*>(at);
    shared.readOnly = writable ? False : True;
    bool requested = false;
    const bool attached = serverTakes(display, [&] { requested = XShmAttach(display, &shared); }) && requested;
    // Gone once both sides let go, whatever ends the program.
    shmctl(shared.shmid, IPC_RMID, nullptr);
    if (attached && image->bits_per_pixel == 32) return image;
    if (attached) XShmDetach(display, &shared);
    shmdt(shared.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    shared = {};
    return nullptr;
}

// Whether the server makes pixmaps of shared memory in the image's layout.
bool sharesPixmaps(Display* display) {
    int major = 0, minor = 0;
    Bool pixmaps = False;
    return XShmQueryVersion(display, &major, &minor, &pixmaps) && pixmaps && XShmPixmapFormat(display) == ZPixmap;
}

// A pixmap whose pixels are the shared image's, or 0 where the server refuses it.
Pixmap sharedPixmap(Display* display, Drawable on, XImage* image, XShmSegmentInfo& shared, int depth) {
    Pixmap pixmap = 0;
    const bool taken = serverTakes(display, [&] {
        pixmap = XShmCreatePixmap(display, on, image->data, &shared, static_cast<unsigned>(image->width),
                                  static_cast<unsigned>(image->height), static_cast<unsigned>(depth));
    });
    return taken ? pixmap : 0;
}

}  // namespace

ServerPresenter::ServerPresenter() = default;
ServerPresenter::~ServerPresenter() = default;

bool ServerPresenter::open(SDL_Window* w, std::string& why) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = std::string("the window is not on an X server (video driver ") + SDL_GetCurrentVideoDriver() + ")";
        return false;
    }
    Display* display = info.info.x11.display;
    int event = 0, error = 0, major = 0, minor = 0;
    // Transforms and filters came with RENDER 0.6.
    if (!XRenderQueryExtension(display, &event, &error) || !XRenderQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 6) {
        why = "the X server has no RENDER extension of version 0.6 or later";
        return false;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) {
        why = "the window's attributes cannot be read";
        return false;
    }
    XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
    const Visual* visual = attributes.visual;
    const Uint32 pixelFormat =
        SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual->red_mask), static_cast<Uint32>(visual->green_mask),
                                   static_cast<Uint32>(visual->blue_mask), 0);
    if (!format || format->type != PictTypeDirect || !thirtyTwoBitPixels(display, attributes.depth) ||
        pixelFormat == SDL_PIXELFORMAT_UNKNOWN) {
        why = "the window's pixels are not 32-bit true colour";
        return false;
    }
    SDL_PixelFormat* sdlFormat = SDL_AllocFormat(pixelFormat);
    if (!sdlFormat) {
        why = SDL_GetError();
        return false;
    }
    colours = paletteIn(sdlFormat);
    SDL_FreeFormat(sdlFormat);

    server = std::make_unique<Server>();
    server->display = display;
    server->window = info.info.x11.window;
    server->visual = attributes.visual;
    server->depth = attributes.depth;
    server->format = format;
    server->canShare = XShmQueryExtension(display) && localServer(display);
    server->canSharePixmap = server->canShare && sharesPixmaps(display);
    server->windowPicture = XRenderCreatePicture(display, server->window, format, 0, nullptr);
    window = w;
    return true;
}

void ServerPresenter::holdPicture(int width, int height) {
    if (width == pictureWidth && height == pictureHeight && server->pixmap) return;
    Server& x = *server;
    x.freePicture();
    x.image =
        x.canShare ? sharedImage(x.display, x.visual, x.depth, width, height, x.canSharePixmap, x.shared) : nullptr;
    if (x.image && x.canSharePixmap) {
        x.pixmap = sharedPixmap(x.display, x.window, x.image, x.shared, x.depth);
        x.pixmapShared = x.pixmap != 0;
        x.canSharePixmap = x.pixmapShared;  // refused once, not asked again
    }
    if (!x.pixmap)
        x.pixmap = XCreatePixmap(x.display, x.window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                 static_cast<unsigned>(x.depth));
    if (!x.gc) x.gc = XCreateGC(x.display, x.pixmap, 0, nullptr);
    x.source = XRenderCreatePicture(x.display, x.pixmap, x.format, 0, nullptr);
    XRenderSetPictureFilter(x.display, x.source, FilterNearest, nullptr, 0);
    if (x.image) {
        pixels = reinterpret_cast<uint32_t*>(x.image->data);
        ownPixels.clear();
        ownPixels.shrink_to_fit();
    } else {
        x.canShare = false;  // refused once, not asked again
        ownPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        pixels = ownPixels.data();
        x.image = XCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, width * 4);
    }
    pitch = x.image->bytes_per_line / 4;
    pictureWidth = width;
    pictureHeight = height;
    transformAcross = transformDown = nullptr;
}

void ServerPresenter::convert(const IndexedPicture& picture, PixelBox rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const auto row = static_cast<std::size_t>(y);
        convertRow(picture.pixels.data() + row * static_cast<std::size_t>(picture.width) + rect.x, rect.width, colours,
                   pixels + row * static_cast<std::size_t>(pitch) + rect.x);
    }
}

void ServerPresenter::send(PixelBox rect) {
    Server& x = *server;
    // A shared pixmap has the pixels already. The server has read the shared
    // pixels (the image's, the pixmap's) by the time display() returns, before
    // any of them is written again.
    if (!unscaled && x.pixmapShared) return;
    const auto width = static_cast<unsigned>(rect.width), height = static_cast<unsigned>(rect.height);
    // At scale 1 the picture goes straight into the window.
    const Drawable to = unscaled ? x.window : x.pixmap;
    const int toX = rect.x + (unscaled ? scaler.box().x : 0), toY = rect.y + (unscaled ? scaler.box().y : 0);
    if (x.shared.shmaddr)
        XShmPutImage(x.display, to, x.gc, x.image, rect.x, rect.y, toX, toY, width, height, False);
    else
        XPutImage(x.display, to, x.gc, x.image, rect.x, rect.y, toX, toY, width, height);
}

void ServerPresenter::scaleInto(PixelBox drawn) {
    Server& x = *server;
    const PixelBox& box = scaler.box();
    // Box-relative: the destination pixels of the axes' strips.
    const int left = drawn.x - box.x, right = left + drawn.width;
    const int top = drawn.y - box.y, bottom = top + drawn.height;
    for (const ServerStrip& row : down.strips) {
        const int y0 = std::max(top, row.start), y1 = std::min(bottom, row.end);
        if (y0 >= y1) continue;
        for (const ServerStrip& column : across.strips) {
            const int x0 = std::max(left, column.start), x1 = std::min(right, column.end);
            if (x0 >= x1) continue;
            if (transformAcross != &column || transformDown != &row) {
                XTransform transform{{{fixed(across.step), 0, fixed(column.translation)},
                                      {0, fixed(down.step), fixed(row.translation)},
                                      {0, 0, XDoubleToFixed(1)}}};
                XRenderSetPictureTransform(x.display, x.source, &transform);
                transformAcross = &column;
                transformDown = &row;
            }
            // The source's coordinates are the box's: the transform takes them to the picture's.
            XRenderComposite(x.display, PictOpSrc, x.source, 0, x.windowPicture, x0, y0, 0, 0, box.x + x0,
                             box.y + y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
        }
    }
}

void ServerPresenter::paintBorders(int width, int height) {
    const PixelBox& box = scaler.box();
    XRectangle borders[4];
    int count = 0;
    const auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            borders[count++] = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                                static_cast<unsigned short>(h)};
    };
    add(0, 0, width, box.y);
    add(0, box.y + box.height, width, height - box.y - box.height);
    add(0, box.y, box.x, box.height);
    add(box.x + box.width, box.y, width - box.x - box.width, box.height);
    if (count == 0) return;
    const XRenderColor black{0, 0, 0, 0xffff};
    XRenderFillRectangles(server->display, PictOpSrc, server->windowPicture, &black, borders, count);
}

void ServerPresenter::draw(const IndexedPicture& picture, std::span<const PixelBox> changed) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const PixelBox box = letterbox(width, height);
    const bool whole = width != windowWidth || height != windowHeight || picture.width != pictureWidth ||
                       picture.height != pictureHeight || box != scaler.box() || !server->pixmap;
    const PixelBox all{0, 0, picture.width, picture.height};
    if (whole) {
        holdPicture(picture.width, picture.height);
        scaler.fit(picture.width, picture.height, box);
        across = serverAxis(picture.width, box.width);
        down = serverAxis(picture.height, box.height);
        unscaled = box.width == picture.width && box.height == picture.height;
        transformAcross = transformDown = nullptr;
        windowWidth = width;
        windowHeight = height;
        changed = std::span(&all, 1);
        paintBorders(width, height);
    }
    // Every changed pixel is converted before the server is asked to read any.
    for (const PixelBox& rect : changed) convert(picture, rect);
    for (const PixelBox& rect : changed) {
        send(rect);
        const PixelBox drawn = scaler.windowRectOf(rect);
        if (!unscaled && drawn.width > 0 && drawn.height > 0) scaleInto(drawn);
    }
    drawnSince = true;
}

void ServerPresenter::display() {
    // Like a present of the window's own pixels, it returns once the server has drawn them.
    if (drawnSince) XSync(server->display, False);
    drawnSince = false;
}

#else

struct ServerPresenter::Server {};

ServerPresenter::ServerPresenter() = default;
ServerPresenter::~ServerPresenter() = default;

bool ServerPresenter::open(SDL_Window*, std::string& why) {
    why = "SDL has no X11 video driver";
    return false;
}
void ServerPresenter::holdPicture(int, int) {}
void ServerPresenter::convert(const IndexedPicture&, PixelBox) {}
void ServerPresenter::send(PixelBox) {}
void ServerPresenter::scaleInto(PixelBox) {}
void ServerPresenter::paintBorders(int, int) {}
void ServerPresenter::draw(const IndexedPicture&, std::span<const PixelBox>) {}
void ServerPresenter::display() {}

#endif
