// bench_first_frame: how long zembrel takes from its start to its first
// picture, against a bare examiner viewer that registers the same classes
// and reads the same files (first_frame_bare_viewer).
//
// Each run starts the program from zembrel's folder on an example and
// watches the X server: the first picture is the moment the viewer's
// drawing area (the largest window without children below the program's
// top-level window) first holds more than a few non-black pixels outside
// the logo's corner.  The screen is read every millisecond or so, so the
// times are the user's view of the start, not the program's own account.
//
// Runs on an Xvfb server of its own (started through tools/with-xvfb), so
// that no other window lies over the viewer.
//
//   bench_first_frame [RUNS] [SCENE...]     default: 9 runs, examples/fourbar.iv

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

const char* const serverVariable = "BENCH_FIRST_FRAME_SERVER";
const double giveUpSeconds = 30.0;
// The logo sits in this square at the lower left of zembrel's viewer.
const int logoCorner = 80;
// A picture: this share of the drawing area is not black.
const double pictureShare = 0.01;

int
ignoreErrors(Display*, XErrorEvent*)
{
    // Windows come and go while the program starts; a query on one that
    // has just gone fails, and the next poll looks again.
    return 0;
}

long
windowPid(Display* d, Window w)
{
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

struct Leaf {
    Window window = 0;
    int width = 0, height = 0;
};

// The largest viewable window without children below w.
void
largestLeaf(Display* d, Window w, Leaf& best)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    if (n == 0 && a.width * a.height > best.width * best.height) {
        best.window = w;
        best.width = a.width;
        best.height = a.height;
    }
    for (unsigned int i = 0; i < n; i++)
        largestLeaf(d, children[i], best);
    if (children)
        XFree(children);
}

// The drawing area of the program's top-level window, if it is shown.
Leaf
findCanvas(Display* d, pid_t pid, bool& shown)
{
    Leaf best;
    Window root = DefaultRootWindow(d), parent, *tops = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &tops, &n))
        return best;
    for (unsigned int i = 0; i < n; i++) {
        if (windowPid(d, tops[i]) != pid)
            continue;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, tops[i], &a) && a.map_state == IsViewable && a.width > 1) {
            shown = true;
            largestLeaf(d, tops[i], best);
        }
    }
    if (tops)
        XFree(tops);
    return best;
}

bool
showsPicture(Display* d, const Leaf& canvas)
{
    XImage* image = XGetImage(d, canvas.window, 0, 0, canvas.width, canvas.height, AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    long lit = 0, counted = 0;
    for (int y = 0; y < canvas.height; y++) {
        for (int x = 0; x < canvas.width; x++) {
            if (x < logoCorner && y >= canvas.height - logoCorner)
                continue;
            counted++;
            if ((XGetPixel(image, x, y) & 0xffffff) != 0)
                lit++;
        }
    }
    XDestroyImage(image);
    return counted > 0 && lit > pictureShare * counted;
}

struct Times {
    double shown = -1;    // ms from the start to the mapped window
    double picture = -1;  // ms from the start to the first picture
};

Times
measureOnce(Display* d, const std::string& exe, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_first_frame: fork");
        std::exit(1);
    }
    if (pid == 0) {
        if (chdir(ZEMBREL_DIR) != 0)
            _exit(127);
        // The programs' own messages ("Reading file(s)...") are not ours.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr))
            (void)quiet;
        execv(exe.c_str(), argv.data());
        _exit(127);
    }

    Times t;
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    while (elapsedMs() < giveUpSeconds * 1000) {
        bool shown = false;
        const Leaf canvas = findCanvas(d, pid, shown);
        if (shown && t.shown < 0)
            t.shown = elapsedMs();
        if (canvas.window && showsPicture(d, canvas)) {
            t.picture = elapsedMs();
            break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_first_frame: %s ended before its first picture\n",
                         exe.c_str());
            return t;
        }
        usleep(1000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return t;
}

double
median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int
main(int argc, char** argv)
{
    if (!std::getenv(serverVariable)) {
        setenv(serverVariable, "1", 1);
        std::vector<char*> again;
        again.push_back(const_cast<char*>(WITH_XVFB));
        for (int i = 0; i < argc; i++)
            again.push_back(argv[i]);
        again.push_back(nullptr);
        execv(WITH_XVFB, again.data());
        std::perror("bench_first_frame: " WITH_XVFB);
        return 1;
    }

    int runs = 9;
    std::vector<std::string> scene;
    if (argc > 1)
        runs = std::max(1, std::min(100, std::atoi(argv[1])));
    for (int i = 2; i < argc; i++)
        scene.push_back(argv[i]);
    if (scene.empty())
        scene.push_back("examples/fourbar.iv");

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bench_first_frame: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);

    std::string files;
    for (const std::string& s : scene)
        files += " " + s;
    std::printf("bench_first_frame: start to first picture,%s, %d runs each, alternating\n\n",
                files.c_str(), runs);
    std::printf("%4s %18s %18s %18s %18s\n", "run", "zembrel shown", "zembrel picture",
                "bare shown", "bare picture");
    std::vector<double> zShown, zPicture, bShown, bPicture;
    // One run of each first, not counted: it brings the files and the
    // libraries into the page cache.
    measureOnce(d, ZEMBREL_EXE, scene);
    measureOnce(d, BARE_VIEWER_EXE, scene);
    for (int r = 0; r < runs; r++) {
        const Times z = measureOnce(d, ZEMBREL_EXE, scene);
        const Times b = measureOnce(d, BARE_VIEWER_EXE, scene);
        std::printf("%4d %15.0f ms %15.0f ms %15.0f ms %15.0f ms\n", r + 1, z.shown, z.picture,
                    b.shown, b.picture);
        if (z.picture >= 0 && b.picture >= 0) {
            zShown.push_back(z.shown);
            zPicture.push_back(z.picture);
            bShown.push_back(b.shown);
            bPicture.push_back(b.picture);
        }
    }
    std::printf("%4s %15.0f ms %15.0f ms %15.0f ms %15.0f ms\n", "med", median(zShown),
                median(zPicture), median(bShown), median(bPicture));
    std::vector<double> ratios;
    for (size_t i = 0; i < zPicture.size(); i++)
        ratios.push_back(zPicture[i] / bPicture[i]);
    std::printf("\nfirst picture, zembrel / bare viewer: median of the runs' ratios %.2f, "
                "ratio of the medians %.2f\n",
                median(ratios), median(zPicture) / median(bPicture));
    XCloseDisplay(d);
    return 0;
}
