// bench_piece_memory: the heap a piece of each kind holds, and how many
// nodes, engines and sensors it is made of.
//
// For each kind, a batch of pieces is built into one separator; the heap
// in use (glibc's mallinfo2) before and after, divided by the batch, is a
// piece's share.  A bounding-box traversal then shows what the first
// traversal adds (caches, state the toolkit builds lazily).  The first
// piece of each kind is built before measuring, so that the toolkit's
// once-per-class set-up (catalogs, default dragger geometry) is not
// counted against the pieces.
//
// "bench_piece_memory KIND COUNT" builds COUNT pieces of one kind and
// waits for nothing: a heap profiler run on it sees one kind alone.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "DoubleStrut.h"
#include "RigidStrut.h"
#include "Strut.h"
#include "Wheel.h"
#include "ZembrelClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

struct Kind {
    const char* name;
    std::function<SoNode*()> make;
};

const std::vector<Kind>&
kinds()
{
    static const std::vector<Kind> all = {
        {"Axle", [] { return new Axle; }},
        {"Strut", [] { return new Strut; }},
        {"RigidStrut", [] { return new RigidStrut; }},
        {"DoubleStrut", [] { return new DoubleStrut; }},
        {"Wheel", [] { return new Wheel; }},
        {"Arrow", [] { return new Arrow; }},
        {"DoubleArrow", [] { return new DoubleArrow; }},
        {"Bell", [] { return new Bell; }},
    };
    return all;
}

void
loadResources()
{
    const char* candidates[] = {"zembrel/linkagesResourceFile.iv", "linkagesResourceFile.iv"};
    for (const char* name : candidates) {
        SoInput in;
        if (!in.openFile(name, TRUE))
            continue;
        SoSeparator* res = SoDB::readAll(&in);
        if (res) {
            res->ref();  // kept for the run: the pieces use its named nodes
            return;
        }
    }
    std::fprintf(stderr, "bench_piece_memory: no linkagesResourceFile.iv, pieces without geometry\n");
}

size_t
heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The nodes below a piece (itself included), each once however often it
// is reached: through the children of groups, switches (all of them) and
// kits.
void
collectNodes(SoNode* node, std::set<SoNode*>& seen)
{
    if (!node || !seen.insert(node).second)
        return;
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); i++)
            collectNodes((*children)[i], seen);
}

std::set<SoNode*>
nodesOf(SoNode* piece)
{
    std::set<SoNode*> seen;
    collectNodes(piece, seen);
    return seen;
}

struct Figures {
    double bytesBuilt;   // per piece, after building
    double bytesDrawn;   // per piece, after a bounding-box traversal
    int nodes;           // in one piece
    int sharedNodes;     // of those, also in another piece of the kind
};

Figures
measure(const Kind& kind, int count)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    const size_t before = heapInUse();
    for (int i = 0; i < count; i++)
        root->addChild(kind.make());
    const size_t built = heapInUse();
    SoGetBoundingBoxAction bbox(SbViewportRegion(640, 480));
    bbox.apply(root);
    const size_t drawn = heapInUse();
    Figures f;
    f.bytesBuilt = (double)(built - before) / count;
    f.bytesDrawn = (double)(drawn - before) / count;
    const std::set<SoNode*> first = nodesOf(root->getChild(0));
    const std::set<SoNode*> second = nodesOf(root->getChild(count > 1 ? 1 : 0));
    f.nodes = static_cast<int>(first.size());
    f.sharedNodes = 0;
    for (SoNode* n : first)
        f.sharedNodes += second.count(n) ? 1 : 0;
    root->unref();
    return f;
}

}  // namespace

int
main(int argc, char** argv)
{
    initZembrelClasses();
    loadResources();

    if (argc == 3) {
        const int count = std::max(1, std::min(100000, std::atoi(argv[2])));
        for (const Kind& k : kinds()) {
            if (std::strcmp(k.name, argv[1]) != 0)
                continue;
            const Figures f = measure(k, count);
            std::printf("%s: %.1f KB per piece built, %.1f KB after a bounding box\n", k.name,
                        f.bytesBuilt / 1024, f.bytesDrawn / 1024);
            return 0;
        }
        std::fprintf(stderr, "bench_piece_memory: no piece kind %s\n", argv[1]);
        return 2;
    }

    // Once-per-class set-up first: one piece of each kind, kept.
    SoSeparator* warm = new SoSeparator;
    warm->ref();
    for (const Kind& k : kinds())
        warm->addChild(k.make());

    const int count = 100;
    std::printf("bench_piece_memory: heap per piece, %d pieces of each kind\n\n", count);
    std::printf("%-12s %12s %15s %8s %8s\n", "piece", "built (KB)", "traversed (KB)", "nodes",
                "shared");
    for (const Kind& k : kinds()) {
        const Figures f = measure(k, count);
        std::printf("%-12s %12.1f %15.1f %8d %8d\n", k.name, f.bytesBuilt / 1024,
                    f.bytesDrawn / 1024, f.nodes, f.sharedNodes);
    }

    // The mechanism of bench_links: wheels turning double struts, joined
    // at their axles; per piece, half of them each kind.
    {
        SoSeparator* root = new SoSeparator;
        root->ref();
        const size_t before = heapInUse();
        std::vector<Wheel*> wheels;
        for (int i = 0; i < count / 2; i++) {
            Wheel* w = new Wheel;
            w->getOriginAxle()->origin = SbVec3f(i * 3.5f, 1.5f, 0);
            root->addChild(w);
            wheels.push_back(w);
        }
        for (int i = 0; i < count / 2; i++) {
            DoubleStrut* d = new DoubleStrut;
            d->size1 = 2.5f;
            d->size2 = 2.5f;
            root->addChild(d);
            d->getStrut1()->getOriginAxle()->follow(wheels[i]->getInertAxle(), Axle::followIfNew);
            if (i + 1 < count / 2)
                d->getStrut2()->getEndPointAxle()->follow(wheels[i + 1]->getOriginAxle(), Axle::followIfNew);
        }
        const size_t built = heapInUse();
        SoGetBoundingBoxAction bbox(SbViewportRegion(640, 480));
        bbox.apply(root);
        const size_t drawn = heapInUse();
        std::printf("%-12s %12.1f %15.1f   (wheels and double struts joined, per piece)\n",
                    "links mix", (double)(built - before) / count / 1024,
                    (double)(drawn - before) / count / 1024);
        root->unref();
    }
    warm->unref();
    return 0;
}
