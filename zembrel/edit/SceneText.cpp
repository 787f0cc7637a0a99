#include "SceneText.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// Calls `visit` on every node below `root` (root included), inside the
// kits too, each once.
template <class F>
void
forEachNode(SoNode* root, F visit)
{
    std::vector<SoNode*> open{root};
    std::unordered_set<SoNode*> seen;
    while (!open.empty()) {
        SoNode* node = open.back();
        open.pop_back();
        if (node == nullptr || !seen.insert(node).second)
            continue;
        visit(node);
        // Groups' children, and a kit's parts.
        if (SoChildList* children = node->getChildren())
            for (int i = children->getLength() - 1; i >= 0; i--)
                open.push_back((*children)[i]);
    }
}

SoSFBool*
isOnField(SoNode* button)
{
    SoField* f = button->getField("isOn");
    return f != nullptr && f->isOfType(SoSFBool::getClassTypeId()) ? static_cast<SoSFBool*>(f)
                                                                   : nullptr;
}

// The on/off buttons below a node (inside the pieces' kits), in the order
// of the graph, referenced by the list.
void
findButtons(SoNode* node, SoNodeList& buttons)
{
    const SoType toggle = SoType::fromName("ToggleButton");
    if (node == nullptr || toggle.isBad())
        return;
    forEachNode(node, [&](SoNode* n) {
        if (n->isOfType(toggle) && isOnField(n) != nullptr)
            buttons.append(n);
    });
}

std::vector<bool>
statesOf(const SoNodeList& buttons)
{
    std::vector<bool> states;
    for (int i = 0; i < buttons.getLength(); i++)
        states.push_back(isOnField(buttons[i])->getValue() != FALSE);
    return states;
}

void
setStates(const SoNodeList& buttons, const std::vector<bool>& states)
{
    if (size_t(buttons.getLength()) != states.size())
        return;
    for (int i = 0; i < buttons.getLength(); i++) {
        SoSFBool* isOn = isOnField(buttons[i]);
        if ((isOn->getValue() != FALSE) != states[size_t(i)])
            isOn->setValue(states[size_t(i)]);
    }
}

// The name of unnamed nodes the toolkit writes (with a "+N" after it),
// and how a node really named so is written.
const char* const placeholderName = "_";
const char* const writtenUnderscore = "DEF _ ";

void
unnameNodesNamed(SoNode* root, const char* name)
{
    const SbName named(name);
    forEachNode(root, [&](SoNode* n) {
        if (n->getName() == named)
            n->setName(SbName(""));
    });
}

// Each button as the field it is connected from sets it.
void
putAtRest(const SoNodeList& buttons)
{
    for (int i = 0; i < buttons.getLength(); i++) {
        SoSFBool* isOn = isOnField(buttons[i]);
        SoField* master = nullptr;
        if (!isOn->getConnectedField(master) || master == nullptr ||
            !master->isOfType(SoSFBool::getClassTypeId()))
            continue;
        const SbBool rest = static_cast<SoSFBool*>(master)->getValue();
        if (isOn->getValue() != rest)
            isOn->setValue(rest);
    }
}

}  // namespace

namespace SceneText {

std::string
write(SoNode* node, Buttons how)
{
    if (node == nullptr)
        return std::string();
    SoNodeList buttons;
    findButtons(node, buttons);
    const std::vector<bool> states = statesOf(buttons);
    if (how == buttonsAtRest)
        putAtRest(buttons);

    SoOutput out;
    const size_t initialSize = 4096;
    out.setBuffer(std::malloc(initialSize), initialSize, std::realloc);
    SoWriteAction write(&out);
    write.apply(node);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    std::free(buffer);

    setStates(buttons, states);
    return text;
}

SoSeparator*
read(const std::string& text)
{
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene == nullptr)
        return nullptr;
    scene->ref();
    // A node used twice but without a name is written as "DEF _+N", and
    // reading takes the "+N" off: read back it would be named "_" and be
    // written as "DEF _".  Such nodes get no name again, unless the text
    // holds a node that was really named "_".
    if (text.find(writtenUnderscore) == std::string::npos)
        unnameNodesNamed(scene, placeholderName);
    return scene;
}

std::vector<bool>
buttonStates(SoNode* node)
{
    SoNodeList buttons;
    findButtons(node, buttons);
    return statesOf(buttons);
}

void
setButtonStates(SoNode* node, const std::vector<bool>& states)
{
    SoNodeList buttons;
    findButtons(node, buttons);
    setStates(buttons, states);
}

}  // namespace SceneText
