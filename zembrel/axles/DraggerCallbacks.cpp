/*
 * Pairs each callback put on a dragger with its later removal: add registers and records, and
 * removeAll, which the destructor also runs, works back through the record. References are counted
 * per entry, so two callbacks on one foreign dragger take two references and give both back.
 */
#include "DraggerCallbacks.h"

DraggerCallbacks::DraggerCallbacks(void* data, const SoDragger* owner)
    : userData(data), self(owner)
{
}

DraggerCallbacks::~DraggerCallbacks()
{
    removeAll();
}

void
DraggerCallbacks::add(SoDragger* dragger, Kind kind, SoDraggerCB* callback)
{
    if (dragger == nullptr || callback == nullptr)
        return;
    if (dragger != self)
        dragger->ref();
    switch (kind) {
    case start:
        dragger->addStartCallback(callback, userData);
        break;
    case motion:
        dragger->addMotionCallback(callback, userData);
        break;
    case valueChanged:
        dragger->addValueChangedCallback(callback, userData);
        break;
    case finish:
        dragger->addFinishCallback(callback, userData);
        break;
    }
    added.push_back({dragger, kind, callback});
}

void
DraggerCallbacks::removeAll()
{
    // Taken out of the list before anything is released: a dragger freed
    // here may free an owner whose holder is this one.
    std::vector<Entry> entries;
    entries.swap(added);
    // Copied to locals because an unref in the loop may destroy this holder; from here on no
    // member is touched.
    void* const data = userData;
    const SoDragger* const owner = self;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        switch (e->kind) {
        case start:
            e->dragger->removeStartCallback(e->callback, data);
            break;
        case motion:
            e->dragger->removeMotionCallback(e->callback, data);
            break;
        case valueChanged:
            e->dragger->removeValueChangedCallback(e->callback, data);
            break;
        case finish:
            e->dragger->removeFinishCallback(e->callback, data);
            break;
        }
        // Released only after the callback is off, since this may be the last reference to the
        // dragger.
        if (e->dragger != owner)
            e->dragger->unref();
    }
}

bool
DraggerCallbacks::isOnlyOn(const SoDragger* dragger) const
{
    // Without this test an empty holder would pass the loop and answer true.
    if (added.empty())
        return false;
    for (const Entry& e : added)
        if (e.dragger != dragger)
            return false;
    return true;
}
