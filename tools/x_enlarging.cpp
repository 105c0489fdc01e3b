// Times, on the X server of $DISPLAY, the ways a 640 x 480 picture can be
// enlarged into a box of a window, each on its own and the same number of
// times in turn, and prints the least and the median time of each (from the
// request to the server's reply):
//   enlarge  the software path's way: one RENDER composite (Src, nearest
//            filter, a scale transform) from a pixmap of the picture
//   rows     the picture enlarged across into a pixmap as wide as the box,
//            then each window row copied from its row there (CopyArea)
//   upload   the picture sent to its pixmap through shared memory, the rest
//            of a whole present's work on the server
//   shared   the composite of enlarge from a pixmap whose pixels are the
//            shared memory itself (MIT-SHM's pixmaps), which needs no upload
//   copy     the box copied whole from a pixmap of its size: the server's
//            plain copy of as many pixels
//   fill     the box filled with one colour: the server's plain write
// Usage: vok-tirn-x-enlarging BOX_WIDTH BOX_HEIGHT [ROUNDS]. The figures are
// reported, never checked (tools/measure-desktop.sh runs it by window size).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int LARGEST_BOX = 8192;
constexpr int MOST_ROUNDS = 1000;

bool readNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

XTransform scaleBy(int fromWidth, int toWidth, int fromHeight, int toHeight) {
    const auto step = [](int from, int to) { return static_cast<XFixed>(65536LL * from / to); };
    return {{{step(fromWidth, toWidth), 0, 0}, {0, step(fromHeight, toHeight), 0}, {0, 0, XDoubleToFixed(1)}}};
}

struct Way {
    const char* name;
    std::function<void()> request;
    std::vector<double> times;  // ms
};

}  // namespace

int main(int argc, char** argv) {
    int boxWidth = 0, boxHeight = 0, rounds = 20;
    if (argc < 3 || argc > 4 || !readNumber(argv[1], 1, LARGEST_BOX, boxWidth) ||
        !readNumber(argv[2], 1, LARGEST_BOX, boxHeight) ||
        (argc == 4 && !readNumber(argv[3], 1, MOST_ROUNDS, rounds))) {
        std::fprintf(stderr, "usage: %s BOX_WIDTH BOX_HEIGHT [ROUNDS] (sides 1 to %d, rounds 1 to %d)\n", argv[0],
                     LARGEST_BOX, MOST_ROUNDS);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: no X display (DISPLAY is %s)\n", argv[0], name ? name : "not set");
        return 1;
    }
    int event = 0, error = 0;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
    if (!XRenderQueryExtension(display, &event, &error) || !XShmQueryExtension(display) ||
        DefaultDepth(display, screen) != 24 || !format) {
        std::fprintf(stderr, "%s: the X server needs RENDER, MIT-SHM and a 24-bit default visual\n", argv[0]);
        return 1;
    }
    if (boxWidth > DisplayWidth(display, screen) || boxHeight > DisplayHeight(display, screen)) {
        std::fprintf(stderr, "%s: a %d x %d box does not fit the %d x %d screen\n", argv[0], boxWidth, boxHeight,
                     DisplayWidth(display, screen), DisplayHeight(display, screen));
        return 1;
    }

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const ::Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(boxWidth),
                                          static_cast<unsigned>(boxHeight), 0, 24, InputOutput, visual,
                                          CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    const auto pixmapOf = [&](int width, int height) {
        return XCreatePixmap(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height), 24);
    };
    XGCValues values{};
    values.graphics_exposures = False;
    const GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    const Picture windowPicture = XRenderCreatePicture(display, window, format, 0, nullptr);

    // The picture in shared memory, varied pixels, and its pixmap.
    XShmSegmentInfo shared{};
    XImage* image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &shared, WIDTH, HEIGHT);
    const auto bytes = image ? static_cast<std::size_t>(image->bytes_per_line) * HEIGHT : 0;
    shared.shmid = image ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
    void* at = shared.shmid >= 0 ? shmat(shared.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (shared.shmid >= 0) shmctl(shared.shmid, IPC_RMID, nullptr);
    if (at == reinterpret_cast<void*>(-1) || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "%s: no shared memory for the picture\n", argv[0]);
        return 1;
    }
    shared.shmaddr = image->data = static_cast<char*>(at);
    shared.readOnly = False;  // a pixmap over the segment needs it writable
    XShmAttach(display, &shared);
    auto* pixels = reinterpret_cast<uint32_t*>(image->data);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) pixels[i] = (static_cast<uint32_t>(i) * 2654435761u) >> 8;
    const Pixmap picture = pixmapOf(WIDTH, HEIGHT);
    XShmPutImage(display, picture, gc, image, 0, 0, 0, 0, WIDTH, HEIGHT, False);
    const Picture source = XRenderCreatePicture(display, picture, format, 0, nullptr);
    XRenderSetPictureFilter(display, source, FilterNearest, nullptr, 0);
    int major = 0, minor = 0;
    Bool sharedPixmaps = False;
    XShmQueryVersion(display, &major, &minor, &sharedPixmaps);
    Picture sharedSource = 0;
    if (sharedPixmaps && XShmPixmapFormat(display) == ZPixmap) {
        const Pixmap sharedPicture = XShmCreatePixmap(display, window, image->data, &shared, WIDTH, HEIGHT, 24);
        sharedSource = XRenderCreatePicture(display, sharedPicture, format, 0, nullptr);
        XRenderSetPictureFilter(display, sharedSource, FilterNearest, nullptr, 0);
    }
    XTransform enlarged = scaleBy(WIDTH, boxWidth, HEIGHT, boxHeight);
    XTransform across = scaleBy(WIDTH, boxWidth, HEIGHT, HEIGHT);

    const Pixmap wide = pixmapOf(boxWidth, HEIGHT);
    const Picture widePicture = XRenderCreatePicture(display, wide, format, 0, nullptr);
    const Pixmap whole = pixmapOf(boxWidth, boxHeight);

    const auto width = static_cast<unsigned>(boxWidth), height = static_cast<unsigned>(boxHeight);
    std::vector<Way> ways{
        {"enlarge",
         [&] {
             XRenderSetPictureTransform(display, source, &enlarged);
             XRenderComposite(display, PictOpSrc, source, 0, windowPicture, 0, 0, 0, 0, 0, 0, width, height);
         },
         {}},
        {"rows",
         [&] {
             XRenderSetPictureTransform(display, source, &across);
             XRenderComposite(display, PictOpSrc, source, 0, widePicture, 0, 0, 0, 0, 0, 0, width, HEIGHT);
             for (int y = 0; y < boxHeight; ++y)
                 XCopyArea(display, wide, window, gc, 0, static_cast<int>(int64_t{y} * HEIGHT / boxHeight), width, 1, 0,
                           y);
         },
         {}},
        {"upload", [&] { XShmPutImage(display, picture, gc, image, 0, 0, 0, 0, WIDTH, HEIGHT, False); }, {}},
        {"shared",
         [&] {
             if (!sharedSource) return;
             XRenderSetPictureTransform(display, sharedSource, &enlarged);
             XRenderComposite(display, PictOpSrc, sharedSource, 0, windowPicture, 0, 0, 0, 0, 0, 0, width, height);
         },
         {}},
        {"copy", [&] { XCopyArea(display, whole, window, gc, 0, 0, width, height, 0, 0); }, {}},
        {"fill",
         [&] {
             const XRenderColor grey{0x8000, 0x8000, 0x8000, 0xffff};
             XRenderFillRectangle(display, PictOpSrc, windowPicture, &grey, 0, 0, width, height);
         },
         {}},
    };
    XSync(display, False);
    // In turn, so that a busier moment of the machine falls on every way alike.
    for (int round = 0; round < rounds; ++round)
        for (Way& way : ways) {
            const auto began = std::chrono::steady_clock::now();
            way.request();
            XSync(display, False);
            way.times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        }
    std::printf("%d x %d box, %d rounds, ms (least, median):", boxWidth, boxHeight, rounds);
    for (Way& way : ways) {
        std::sort(way.times.begin(), way.times.end());
        std::printf(" %s %.2f %.2f", way.name, way.times.front(), way.times[way.times.size() / 2]);
    }
    std::printf("\n");
    XShmDetach(display, &shared);
    XCloseDisplay(display);
    shmdt(at);
    return 0;
}
