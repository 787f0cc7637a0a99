// The piece base: its connection helpers, the depth-plane and world
// protocol over the axles a piece owns, and what a written piece holds.

#include "Axle.h"
#include "MechPiece.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A piece that counts the protocol calls it gets and owns the pieces the
// test gives it (itself among them, as an axle piece does).
class CountingPiece : public MechPiece {
    SO_KIT_HEADER(CountingPiece);

  public:
    static void initClass()
    {
        // SetUp calls this before each test, while a type stays registered for the whole run of
        // the program. The check for badType therefore lets the first call register the class and
        // turns later calls into no-ops.
        if (getClassTypeId() == SoType::badType())
            SO_KIT_INIT_CLASS(CountingPiece, MechPiece, "MechPiece");
    }
    CountingPiece()
    {
        SO_KIT_CONSTRUCTOR(CountingPiece);
        isBuiltIn = TRUE;
        SO_KIT_INIT_INSTANCE();
    }
    void setZPlane(float z) override
    {
        // The call is counted before it goes on to the base, so the base's own handling runs as
        // usual and the count shows how often this piece was reached, be it by the test or by an
        // owner passing the call on.
        zCalls++;
        MechPiece::setZPlane(z);
    }
    void setWorld(WorldInfo* w) override
    {
        worldCalls++;
        MechPiece::setWorld(w);
    }
    void undoAxleDependencies() override
    {
        undoCalls++;
        MechPiece::undoAxleDependencies();
    }
    SbPList* getAxlePtrs() override
    {
        // The same list object is emptied and refilled on each call, so the result stays the
        // piece's property and shows owned as it was at the last call. A caller must not delete
        // it.
        axleList->truncate(0);
        for (MechPiece* p : owned)
            axleList->append(p);
        return axleList;
    }
    // Whether the kit's connections stand (the toolkit's own flag).
    bool connectionsAreUp() const { return connectionsSetUp; }
    // Plain pointers without references: the test keeps these pieces alive through held. A
    // reference would not do here, since a piece that lists itself would then keep itself alive
    // for good.
    std::vector<MechPiece*> owned;
    int zCalls = 0, worldCalls = 0, undoCalls = 0;

  private:
    // Nodes are reference counted and go away with their last unref. A private destructor keeps
    // them off the stack and out of reach of a plain delete.
    ~CountingPiece() override {}
};

SO_KIT_SOURCE(CountingPiece);

// A piece holding an axle as a part that it marks as not to be written;
// the toolkit still writes the axle, whose values are not at default.
class AxleHolder : public MechPiece {
    SO_KIT_HEADER(AxleHolder);
    SO_KIT_CATALOG_ENTRY_HEADER(hidden);
    SO_KIT_CATALOG_ENTRY_HEADER(shown);

  public:
    static void initClass()
    {
        if (getClassTypeId() == SoType::badType())
            SO_KIT_INIT_CLASS(AxleHolder, MechPiece, "MechPiece");
    }
    AxleHolder()
    {
        SO_KIT_CONSTRUCTOR(AxleHolder);
        // A class marked as built in is written without the "fields [" description that the
        // toolkit gives to classes a reader may not know.
        isBuiltIn = TRUE;
        // The first FALSE has the part made with the holder instead of being left null; the last
        // one makes it private. Private parts cannot be had through getPart, which is why axle()
        // goes through the part's field.
        SO_KIT_ADD_CATALOG_ENTRY(hidden, Axle, FALSE, topSeparator, geomSeparator, FALSE);
        SO_KIT_ADD_CATALOG_ENTRY(shown, Axle, FALSE, topSeparator, geomSeparator, FALSE);
        // This creates the parts, so the catalog entries must all have been added before it.
        SO_KIT_INIT_INSTANCE();
    }
    void setDefaultOnNonWritingFields() override
    {
        // Just one of the two axles is marked as default, so a single write covers both the marked
        // and the unmarked case.
        hidden.setDefault(TRUE);
        MechPiece::setDefaultOnNonWritingFields();
    }
    // The name must be that of a catalog entry, here "hidden" or "shown". For another name
    // getField finds nothing and the null result would be dereferenced.
    Axle* axle(const char* part)
    {
        return static_cast<Axle*>(static_cast<SoSFNode*>(getField(part))->getValue());
    }

  private:
    ~AxleHolder() override {}
};

SO_KIT_SOURCE(AxleHolder);

namespace {

class MechPieceTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Both local classes name MechPiece as their parent, and the toolkit wants a parent type
        // registered before its children, so this call comes first.
        initZembrelClasses();
        CountingPiece::initClass();
        AxleHolder::initClass();
    }
};

template <class T>
T*
held(T* n)
{
    // A new node has a count of zero, and a passing ref and unref, such as an action makes when
    // applied, would delete it. This reference prevents that and is given back by the unref at the
    // end of the test.
    n->ref();
    return n;
}

TEST_F(MechPieceTest, ConnectFromFieldIsIdempotentAndReEnables)
{
    SoTranslation* a = held(new SoTranslation);
    SoTranslation* b = held(new SoTranslation);
    SoTranslation* c = held(new SoTranslation);
    a->translation = SbVec3f(1, 2, 3);

    MechPiece::connectFromField(&a->translation, &b->translation);
    // The repeated call must leave a single master behind, not append a second connection from the
    // same field.
    MechPiece::connectFromField(&a->translation, &b->translation);
    SoField* master = nullptr;
    ASSERT_TRUE(b->translation.getConnectedField(master));
    EXPECT_EQ(master, &a->translation);
    EXPECT_EQ(b->translation.getNumConnections(), 1);
    EXPECT_EQ(b->translation.getValue(), SbVec3f(1, 2, 3));

    // A disabled connection from the same field is enabled again.
    b->translation.enableConnection(FALSE);
    // The disabled connection keeps this value from b, which still holds (1, 2, 3). Finding (4, 5,
    // 6) below thus shows that enabling the connection also brings the missed value across.
    a->translation = SbVec3f(4, 5, 6);
    MechPiece::connectFromField(&a->translation, &b->translation);
    EXPECT_TRUE(b->translation.isConnectionEnabled());
    EXPECT_EQ(b->translation.getNumConnections(), 1);
    EXPECT_EQ(b->translation.getValue(), SbVec3f(4, 5, 6));

    // Another master replaces the connection.
    c->translation = SbVec3f(7, 7, 7);
    MechPiece::connectFromField(&c->translation, &b->translation);
    ASSERT_TRUE(b->translation.getConnectedField(master));
    EXPECT_EQ(master, &c->translation);
    EXPECT_EQ(b->translation.getNumConnections(), 1);
    EXPECT_EQ(b->translation.getValue(), SbVec3f(7, 7, 7));

    // Null ends are ignored.
    MechPiece::connectFromField(nullptr, &b->translation);
    MechPiece::connectFromField(&a->translation, nullptr);
    // The connection to c survives both calls: a null source does not mean "disconnect" here,
    // unlike the null master of disconnectField.
    EXPECT_TRUE(b->translation.isConnected());
    a->unref();
    b->unref();
    c->unref();
}

TEST_F(MechPieceTest, ConnectFromEngineIsIdempotentAndReplacesAFieldConnection)
{
    SoCalculator* calc = held(new SoCalculator);
    calc->a = 2.5f;
    // The expression hands input a through to output oa unchanged, so the angle must come out as
    // 2.5.
    calc->expression = "oa = a";
    SoRotationXYZ* r = held(new SoRotationXYZ);
    SoRotationXYZ* other = held(new SoRotationXYZ);
    // The field connection is made first so that the engine has something to displace;
    // isConnectedFromField below shows that it is gone.
    MechPiece::connectFromField(&other->angle, &r->angle);

    MechPiece::connectFromEngine(&calc->oa, &r->angle);
    MechPiece::connectFromEngine(&calc->oa, &r->angle);
    SoEngineOutput* out = nullptr;
    ASSERT_TRUE(r->angle.getConnectedEngine(out));
    EXPECT_EQ(out, &calc->oa);
    EXPECT_FALSE(r->angle.isConnectedFromField());
    EXPECT_FLOAT_EQ(r->angle.getValue(), 2.5f);

    r->angle.enableConnection(FALSE);
    MechPiece::connectFromEngine(&calc->oa, &r->angle);
    EXPECT_TRUE(r->angle.isConnectionEnabled());
    r->unref();
    other->unref();
    calc->unref();
}

TEST_F(MechPieceTest, DisconnectFieldOnlyFromTheNamedMaster)
{
    SoTranslation* f = held(new SoTranslation);
    SoTranslation* g = held(new SoTranslation);
    SoTranslation* h = held(new SoTranslation);

    MechPiece::connectFromField(&h->translation, &f->translation);
    // The master of f is h, so naming g must change nothing.
    MechPiece::disconnectField(f->translation, &g->translation);
    EXPECT_TRUE(f->translation.isConnected());

    MechPiece::disconnectField(f->translation, &h->translation);
    EXPECT_FALSE(f->translation.isConnected());

    MechPiece::connectFromField(&h->translation, &f->translation);
    // Null names no particular master and drops whatever connection there is.
    MechPiece::disconnectField(f->translation, nullptr);
    EXPECT_FALSE(f->translation.isConnected());

    // Nothing connected: harmless.
    MechPiece::disconnectField(f->translation, nullptr);
    EXPECT_FALSE(f->translation.isConnected());
    f->unref();
    g->unref();
    h->unref();
}

TEST_F(MechPieceTest, StoppedPartFieldHasNoConnectionAndHoldsItsDefault)
{
    MechPiece* p = held(new MechPiece);
    for (const char* name : {"topSeparator", "geomSeparator"}) {
        SoSFNode* part = static_cast<SoSFNode*>(p->getField(name));
        ASSERT_NE(part, nullptr);
        MechPiece::makeNodeFieldStopNotifying(*part);
        EXPECT_FALSE(part->isNotifyEnabled()) << name;
        EXPECT_FALSE(part->isConnected()) << name;
        EXPECT_TRUE(part->isDefault()) << name;
    }
    p->unref();
}

struct Counter {
    int fired = 0;
    // A sensor takes a plain function and a data pointer, so the callback is static and finds its
    // counter through that pointer.
    static void cb(void* d, SoSensor*) { static_cast<Counter*>(d)->fired++; }
};

TEST_F(MechPieceTest, SetVec3fDisabledSetsSilentlyAndRestoresTheFlag)
{
    SoTranslation* t = held(new SoTranslation);
    Counter count;
    SoFieldSensor sensor(Counter::cb, &count);
    // Priority 0 makes the sensor fire at once, within the notification. With the default priority
    // it would wait in the delay queue, which nothing processes here, and the count would stay 0
    // even if the field had notified.
    sensor.setPriority(0);
    sensor.attach(&t->translation);

    // The second round starts with notification off, which tells restoring the flag apart from
    // simply switching it on. Each round sets another value, 1 and then 2, so each set is a real
    // change.
    for (SbBool wasOn : {TRUE, FALSE}) {
        t->translation.enableNotify(wasOn);
        count.fired = 0;
        MechPiece::setVec3fDisabled(t->translation, SbVec3f(wasOn ? 1.0f : 2.0f, 0, 0));
        EXPECT_EQ(t->translation.getValue()[0], wasOn ? 1.0f : 2.0f);
        EXPECT_EQ(count.fired, 0);
        EXPECT_EQ(t->translation.isNotifyEnabled(), wasOn);
    }
    sensor.detach();
    t->unref();
}

TEST_F(MechPieceTest, SetZPlaneMovesOwnedAxlesOnceAndSkipsSmallSteps)
{
    CountingPiece* piece = held(new CountingPiece);
    CountingPiece* a1 = held(new CountingPiece);
    CountingPiece* a2 = held(new CountingPiece);
    // The piece stands in the middle of its own list, so a loop that stopped at itself instead of
    // skipping itself would miss a2.
    piece->owned = {a1, piece, a2};
    piece->origin = SbVec3f(1, 2, 0);

    Counter count;
    SoFieldSensor sensor(Counter::cb, &count);
    sensor.setPriority(0);
    sensor.attach(&piece->origin);

    struct Step {
        float z;
        float expectZ;
    };
    // A step is measured from the depth held, not from the depth last asked for. 0.004 is dropped
    // and leaves 0; 0.006 is then 0.006 away from 0 and is taken, though it is just 0.002 from the
    // previous request. -1 is taken, and -1.005, a step of 0.005, is dropped.
    const Step steps[] = {{0.004f, 0.0f}, {0.006f, 0.006f}, {-1.0f, -1.0f}, {-1.005f, -1.0f}};
    int calls = 0;
    for (const Step& s : steps) {
        piece->setZPlane(s.z);
        calls++;
        EXPECT_FLOAT_EQ(piece->getZPlane(), s.expectZ) << s.z;
        EXPECT_EQ(piece->origin.getValue()[0], 1.0f);
        EXPECT_EQ(piece->zCalls, calls);         // not again through its own list
        EXPECT_EQ(a1->zCalls, calls) << s.z;     // passed on even for small steps
        EXPECT_EQ(a2->zCalls, calls);
        // The owned pieces start at depth 0 too and apply the same rule to the same requests, so
        // they end up level with their owner.
        EXPECT_FLOAT_EQ(a1->getZPlane(), s.expectZ);
    }
    EXPECT_EQ(count.fired, 0);  // the depth changes without notification
    EXPECT_TRUE(piece->origin.isNotifyEnabled());
    sensor.detach();
    piece->unref();
    a1->unref();
    a2->unref();
}

TEST_F(MechPieceTest, WorldAndDependenciesReachEveryOwnedAxleOnce)
{
    CountingPiece* piece = held(new CountingPiece);
    CountingPiece* a1 = held(new CountingPiece);
    piece->owned = {piece, a1};
    WorldInfo* fakeWorld = reinterpret_cast<WorldInfo*>(piece);  // only stored

    piece->setWorld(fakeWorld);
    EXPECT_EQ(piece->getWorld(), fakeWorld);
    EXPECT_EQ(a1->getWorld(), fakeWorld);
    EXPECT_EQ(piece->worldCalls, 1);
    EXPECT_EQ(a1->worldCalls, 1);

    // Null is passed on like any other world, so the owned axles let go of the old one together
    // with the piece.
    piece->setWorld(nullptr);
    EXPECT_EQ(piece->getWorld(), nullptr);
    EXPECT_EQ(a1->getWorld(), nullptr);

    piece->undoAxleDependencies();
    EXPECT_EQ(piece->undoCalls, 1);
    EXPECT_EQ(a1->undoCalls, 1);
    piece->unref();
    a1->unref();
}

TEST_F(MechPieceTest, ConstructionLeavesCachingOffAndConnectionsUp)
{
    MechPiece* p = held(new MechPiece);
    EXPECT_EQ(p->renderCaching.getValue(), SoSeparator::OFF);
    EXPECT_EQ(p->pickCulling.getValue(), SoSeparator::OFF);
    SoSeparator* top = static_cast<SoSeparator*>(static_cast<SoSFNode*>(p->getField("topSeparator"))->getValue());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->renderCaching.getValue(), SoSeparator::OFF);
    EXPECT_EQ(top->boundingBoxCaching.getValue(), SoSeparator::OFF);
    EXPECT_EQ(top->renderCulling.getValue(), SoSeparator::OFF);
    EXPECT_EQ(top->pickCulling.getValue(), SoSeparator::OFF);
    // A plain piece owns no axles but still returns a list, an empty one, so a loop over it needs
    // no null check.
    EXPECT_EQ(p->getAxlePtrs()->getLength(), 0);
    p->unref();

    // A piece adds nothing to the base's construction here, so what it
    // finds afterwards is what the base left.
    CountingPiece* piece = held(new CountingPiece);
    EXPECT_TRUE(piece->connectionsAreUp());
    piece->setUpConnections(FALSE);
    EXPECT_FALSE(piece->connectionsAreUp());
    piece->setUpConnections(TRUE);
    EXPECT_TRUE(piece->connectionsAreUp());
    piece->unref();
}

std::string
writeToString(SoNode* root)
{
    SoOutput out;
    // The buffer grows through realloc, so it has to come from malloc and be released with free.
    // Growing may move it, so the address and size are fetched from getBuffer after the write.
    out.setBuffer(malloc(1024), 1024, realloc);
    SoWriteAction wa(&out);
    wa.apply(root);
    void* buf = nullptr;
    size_t size = 0;
    out.getBuffer(buf, size);
    // The string is built from the reported size, without relying on a terminating zero.
    std::string s(static_cast<char*>(buf), size);
    free(buf);
    return s;
}

TEST_F(MechPieceTest, WrittenPieceHoldsOnlyItsOrigin)
{
    SoSeparator* root = held(new SoSeparator);
    MechPiece* p = new MechPiece;
    p->origin = SbVec3f(1, 2, 3);
    root->addChild(p);
    // The piece is written once below a separator and once as the root itself, as the two ways
    // might treat its fields differently.
    for (SoNode* top : {static_cast<SoNode*>(root), static_cast<SoNode*>(p)}) {
        const std::string text = writeToString(top);
        EXPECT_NE(text.find("MechPiece {"), std::string::npos) << text;
        EXPECT_NE(text.find("origin 1 2 3"), std::string::npos) << text;
        EXPECT_EQ(text.find("fields ["), std::string::npos) << text;
        // Construction turns caching and culling off, which are not the default values, so they
        // would show up here if the piece did not hold them back.
        EXPECT_EQ(text.find("Caching"), std::string::npos) << text;
        EXPECT_EQ(text.find("Culling"), std::string::npos) << text;
        EXPECT_EQ(text.find("topSeparator"), std::string::npos) << text;

        SoInput in;
        // The input reads straight from this memory, so text must outlive the reading.
        in.setBuffer(text.data(), text.size());
        SoSeparator* back = SoDB::readAll(&in);
        ASSERT_NE(back, nullptr);
        back->ref();
        // What is read comes back under a separator, so the piece may lie one level down or two. A
        // separator found in first place is stepped through to reach it.
        SoNode* first = back->getChild(0);
        if (first->isOfType(SoSeparator::getClassTypeId()))
            first = static_cast<SoSeparator*>(first)->getChild(0);
        ASSERT_TRUE(first->isOfType(MechPiece::getClassTypeId()));
        EXPECT_EQ(static_cast<MechPiece*>(first)->origin.getValue(), SbVec3f(1, 2, 3));
        back->unref();
    }
    root->unref();
}

TEST_F(MechPieceTest, PiecesHeldAsPartsAreWrittenAsFieldsOnly)
{
    SoSeparator* root = held(new SoSeparator);
    AxleHolder* holder = new AxleHolder;
    root->addChild(holder);
    // The two origins differ from each other and from the default, so each axle has a value to
    // write and can be told apart in the text.
    holder->axle("hidden")->origin = SbVec3f(1, 2, 3);
    holder->axle("shown")->origin = SbVec3f(4, 5, 6);
    const std::string text = writeToString(root);
    for (const char* absent : {"AxleShaft", "AxleLeg", "AxlePin", "Engine", "Switch", "zRotation"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
    EXPECT_NE(text.find("origin 1 2 3"), std::string::npos) << text;

    // Both axles have their connections again: the shaft follows origin.
    for (const char* part : {"hidden", "shown"}) {
        Axle* a = holder->axle(part);
        // A value used nowhere before shows that the connection is live after the write: a shaft
        // that had merely kept its old translation would still hold the earlier origin.
        a->origin = SbVec3f(7, 8, 9);
        SoNode* shaft = static_cast<SoSFNode*>(a->getField("shaft"))->getValue();
        ASSERT_NE(shaft, nullptr);
        EXPECT_EQ(static_cast<SoSFVec3f*>(shaft->getField("translation"))->getValue(),
                  SbVec3f(7, 8, 9));
    }
    root->unref();
}

} // namespace
