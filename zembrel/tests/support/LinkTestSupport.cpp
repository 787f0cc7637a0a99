/*
 * Lets tests set up the library, turn scenes into text and back, and look inside them.
 * initWithResources goes first, as it registers the classes that scenes are built from. Scenes
 * then travel through memory buffers, findAll and partNode reach the nodes in them, and
 * processSensors lets pending sensors run before a test looks at the outcome.
 */
#include "LinkTestSupport.h"

#include "DoubleStrut.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/fields/SoSFNode.h>

#include <cstdlib>

namespace linktest {

void
initWithResources()
{
    // Registration is called every time, ahead of the guard; only the file read happens once.
    initZembrelClasses();
    static SoSeparator* resources = nullptr;
    if (resources)
        return;
    SoInput in;
    if (!in.openFile("linkagesResourceFile.iv")) {
        std::abort();
    }
    resources = SoDB::readAll(&in);
    if (!resources)
        std::abort();
    resources->ref();
}

std::string
writeScene(SoNode* root)
{
    SoOutput out;
    out.setBuffer(std::malloc(1024), 1024, std::realloc);
    SoWriteAction wa(&out);
    wa.apply(root);
    void* buf = nullptr;
    size_t size = 0;
    // The buffer may have moved as realloc grew it, so the address to free is the one returned
    // here, not the one from malloc. The text is copied out before that.
    out.getBuffer(buf, size);
    std::string text(static_cast<const char*>(buf), size);
    std::free(buf);
    return text;
}

SoSeparator*
readScene(const std::string& text)
{
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&in);
    if (root)
        root->ref();
    return root;
}

namespace {

void
collect(SoNode* node, SoType type, std::vector<SoNode*>& found)
{
    if (!node)
        return;
    if (node->isOfType(type)) {
        // A matching node shared by several parents is listed once, at its first visit, and its
        // children are not walked again.
        for (SoNode* n : found)
            if (n == node)
                return;
        found.push_back(node);
    }
    // Groups and nodekits both show their children here.
    SoChildList* children = node->getChildren();
    for (int i = 0; children && i < children->getLength(); i++)
        collect((*children)[i], type, found);
}

}  // namespace

std::vector<SoNode*>
findAll(SoNode* root, SoType type)
{
    std::vector<SoNode*> found;
    collect(root, type, found);
    return found;
}

void
processSensors()
{
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    // Sensors that the first pass schedules can get their turn in this one.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

SoNode*
partNode(SoNode* kit, const char* name)
{
    std::string rest(name);
    SoNode* node = kit;
    while (node) {
        const size_t dot = rest.find('.');
        // For "strut1.endPointAxle" the first round looks up strut1 and the second endPointAxle;
        // without a dot, substr takes all that is left. An empty part on the way ends the loop
        // with null.
        const std::string head = rest.substr(0, dot);
        SoField* f = node->getField(head.c_str());
        if (!f || !f->isOfType(SoSFNode::getClassTypeId()))
            return nullptr;
        node = static_cast<SoSFNode*>(f)->getValue();
        if (dot == std::string::npos)
            return node;
        rest = rest.substr(dot + 1);
    }
    return nullptr;
}

bool
near(const SbVec3f& a, const SbVec3f& b, float tolerance)
{
    return (a - b).length() <= tolerance;
}

DoubleStrut*
paletteDoubleStrut()
{
    DoubleStrut* ds = new DoubleStrut;
    ds->set("strut1.endPointAxle", "origin 0 2.732 0");
    ds->size1 = 2;
    ds->size2 = 2;
    ds->set("strut1.originAxle", "origin -1.5 1 0");
    ds->set("strut2.endPointAxle", "origin 1.5 1 0");
    return ds;
}

}  // namespace linktest
