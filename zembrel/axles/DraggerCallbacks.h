#ifndef ZEMBREL_DRAGGER_CALLBACKS_H
#define ZEMBREL_DRAGGER_CALLBACKS_H

// DraggerCallbacks: the callbacks one object has put on draggers, kept so
// that each comes off the very dragger it went on, and only once.
//
// A dragger's callback list is damaged when it is asked to remove a
// callback it does not hold, so an object must neither remove a callback
// it never added nor remove one from a dragger part that has been
// replaced since (looking the part up again would find the new one).  The
// holder remembers every dragger, kind and function it added, references
// each dragger until its callbacks are off again, and removes exactly
// those.  Callbacks a dragger puts on itself hold no reference: a dragger
// must not keep itself alive.

#include <Inventor/draggers/SoDragger.h>

#include <vector>

class DraggerCallbacks {
  public:
    enum Kind { start, motion, valueChanged, finish };

    // `userData` is given to every callback; `self` is the dragger that
    // owns the holder, if the holder belongs to one.
    explicit DraggerCallbacks(void* userData = nullptr, const SoDragger* self = nullptr);
    ~DraggerCallbacks();

    DraggerCallbacks(const DraggerCallbacks&) = delete;
    DraggerCallbacks& operator=(const DraggerCallbacks&) = delete;

    // Adds the callback to the dragger (null: nothing) and remembers it.
    void add(SoDragger* dragger, Kind kind, SoDraggerCB* callback);

    // Takes every remembered callback off its dragger, the last added
    // first, and releases the draggers.
    void removeAll();

    bool isEmpty() const { return added.empty(); }
    // TRUE when the holder has callbacks on this dragger and on no other.
    bool isOnlyOn(const SoDragger* dragger) const;

  private:
    struct Entry {
        SoDragger* dragger;
        Kind kind;
        SoDraggerCB* callback;
    };
    void* userData;
    const SoDragger* self;
    std::vector<Entry> added;
};

#endif
