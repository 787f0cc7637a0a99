/*
 * Loads Inventor scenes and hands out typed pointers to the named things inside them. A scene must
 * first come through read() and be kept alive by the caller, because the lookups search the
 * toolkit's global names and not a particular scene. Each lookup tests the run-time type before
 * its result is cast, and treats a missing name and a wrong type alike: one line through
 * reportMissing(), then nullptr for the caller to test.
 */
#include "GameFiles.h"

#include "DataFile.h"
#include "SceneInput.h"

#include <Inventor/engines/SoEngine.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFTrigger.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>

SoSeparator*
GameFiles::read(const char* name)
{
    // The shared input refuses what would hang or exhaust the toolkit's
    // reader; a refusal is a file that cannot be read.
    SceneInput in;
    if (!in.openFile(DataFile::find(name).c_str(), TRUE)) {
        std::fprintf(stderr, "can't open %s\n", name);
        return nullptr;
    }
    SoSeparator* scene = in.readAll();
    if (scene == nullptr) {
        std::fprintf(stderr, "can't read file %s\n", name);
        return nullptr;
    }
    return scene;
}

void
GameFiles::reportMissing(const char* name, const char* kind)
{
    std::fprintf(stderr, "can't find %s \"%s\" in the game's data files\n", kind, name);
}

SoNode*
GameFiles::findNode(const char* name, SoType type, const char* kind)
{
    // When several nodes share a name the toolkit returns the one named last, so a later namesake
    // of another type hides a match.
    SoNode* node = SoNode::getByName(name);
    if (node == nullptr || !node->isOfType(type)) {
        reportMissing(name, kind);
        return nullptr;
    }
    return node;
}

SoMFString*
GameFiles::findText(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    // Asks for the field and not for a node class, so SoText2 and SoText3 both serve.
    SoField* field = node ? node->getField("string") : nullptr;
    if (field == nullptr || !field->isOfType(SoMFString::getClassTypeId())) {
        reportMissing(name, "text node");
        return nullptr;
    }
    return static_cast<SoMFString*>(field);
}

SoSFFloat*
GameFiles::findAngle(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    SoField* field = node ? node->getField("angle") : nullptr;
    if (field == nullptr || !field->isOfType(SoSFFloat::getClassTypeId())) {
        reportMissing(name, "rotation node with an angle");
        return nullptr;
    }
    // The pointer leads into the node itself, so it is valid only while that node lives.
    return static_cast<SoSFFloat*>(field);
}

SoEngine*
GameFiles::findEngine(const char* name, SoType type, const char* kind)
{
    SoEngine* engine = SoEngine::getByName(name);
    if (engine == nullptr || !engine->isOfType(type)) {
        reportMissing(name, kind);
        return nullptr;
    }
    return engine;
}

SoSFTrigger*
GameFiles::findTrigger(const char* name)
{
    SoEngine* engine = SoEngine::getByName(name);
    // getField() reaches an engine's inputs, not its outputs.
    SoField* field = engine ? engine->getField("trigger") : nullptr;
    if (field == nullptr || !field->isOfType(SoSFTrigger::getClassTypeId())) {
        reportMissing(name, "engine with a trigger input");
        return nullptr;
    }
    return static_cast<SoSFTrigger*>(field);
}
