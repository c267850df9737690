// The built module through its one exported symbol, as a host loads it.
#include "fake_layout.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace bwtest;

namespace {

// Loads the module anew for each test and runs its startup and shutdown around the body. The fake
// layout is a member, so it is destroyed only after TearDown and outlives the module that was
// given pointers into it.
class Module : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs,
        // which is why it checks the descriptor and the handle for null.
        const char *bin = std::getenv("LW_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        // RTLD_NOW resolves every symbol at load, so a missing one fails here with a dlerror text
        // and not in the middle of a test.
        handle = dlopen((std::string(bin) + "/bonewright.p").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        descriptor = static_cast<ModuleDescriptor *>(dlsym(handle, LWMODULE_DESCRIPTOR_SYMBOL));
        ASSERT_NE(descriptor, nullptr);
        token = descriptor->startup();
    }
    void TearDown() override {
        if (descriptor) descriptor->shutdown(token);
        if (handle) dlclose(handle);
    }
    ActivateFunc *server(const std::string &cls, const std::string &name) {
        // The server list ends at the record with a null className. Class and name must both
        // match, since Trailwright is registered under two classes.
        for (ServerRecord *s = descriptor->serverDefs; s->className; ++s)
            if (cls == s->className && name == s->name) return s->activate;
        return nullptr;
    }
    void *handle = nullptr;
    ModuleDescriptor *descriptor = nullptr;
    void *token = nullptr;
    FakeLayout layout;
};

}  // namespace

TEST_F(Module, OffersItsFourServers) {
    EXPECT_EQ(descriptor->sysSync, MOD_SYSSYNC);
    EXPECT_NE(token, nullptr);
    int n = 0;
    for (ServerRecord *s = descriptor->serverDefs; s->className; ++s) ++n;
    EXPECT_EQ(n, 4);
    EXPECT_NE(server(LWLAYOUTGENERIC_CLASS, "Bonewright"), nullptr);
    EXPECT_NE(server(LWLAYOUTGENERIC_CLASS, "Switchwright"), nullptr);
    EXPECT_NE(server(LWITEMMOTION_HCLASS, "Trailwright"), nullptr);
    EXPECT_NE(server(LWITEMMOTION_ICLASS, "Trailwright"), nullptr);
}

TEST_F(Module, FollowerThroughTheHandlerRecord) {
    LWInstanceFuncs inst{};
    LWItemFuncs items{};
    LWItemMotionHandler handler{&inst, &items, nullptr, nullptr};
    ActivateFunc *activate = server(LWITEMMOTION_HCLASS, "Trailwright");
    EXPECT_EQ(activate(LWITEMMOTION_VERSION + 1, FakeLayout::global(), &handler, nullptr), AFUNC_BADVERSION);
    ASSERT_EQ(activate(LWITEMMOTION_VERSION, FakeLayout::global(), &handler, nullptr), AFUNC_OK);
    ASSERT_NE(inst.create, nullptr);
    ASSERT_NE(handler.evaluate, nullptr);
    const LWItemID mesh = layout.addObject("Biped");
    const LWItemID bone = layout.addBone(mesh, "B_Neck");
    LWError err = nullptr;
    LWInstance f = inst.create(inst.priv, bone, &err);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(inst.descln(f), "Trailwright (none) (none)");
    EXPECT_EQ(handler.flags(f), 0u);
    EXPECT_EQ(items.useItems(f)[0], nullptr);

    // Opening the interface on a real instance works (the host then calls its options, which
    // opens the panel); on anything else it is refused.
    ActivateFunc *ui = server(LWITEMMOTION_ICLASS, "Trailwright");
    // The interface record carries the instance in; activation is expected to fill in options and
    // leave panel null.
    LWInterface face{f, nullptr, nullptr, nullptr};
    EXPECT_EQ(ui(LWINTERFACE_VERSION, FakeLayout::global(), &face, nullptr), AFUNC_OK);
    ASSERT_NE(face.options, nullptr);
    EXPECT_EQ(face.panel, nullptr);
    // The fake keeps destroyed panels in its list, so the size grows by one for the panel made
    // here even if it is already closed.
    const size_t panelsBefore = layout.panels.size();
    EXPECT_EQ(face.options(face.inst), nullptr);
    ASSERT_EQ(layout.panels.size(), panelsBefore + 1);
    EXPECT_NE(layout.lastPanel()->openFlags, -1);  // the follower's panel was opened
    EXPECT_EQ(ui(LWINTERFACE_VERSION + 1, FakeLayout::global(), &face, nullptr), AFUNC_BADVERSION);
    // The address of a plain int stands for an instance the module did not create. Activation,
    // options and the description must each cope with it.
    int notAnInstance = 0;
    LWInterface stranger{&notAnInstance, nullptr, nullptr, nullptr};
    EXPECT_EQ(ui(LWINTERFACE_VERSION, FakeLayout::global(), &stranger, nullptr), AFUNC_BADLOCAL);
    EXPECT_EQ(stranger.options, nullptr);
    EXPECT_NE(face.options(&notAnInstance), nullptr);
    EXPECT_STREQ(inst.descln(&notAnInstance), "Trailwright");

    // The instance is destroyed while all services are still there; only then is one withheld, so
    // the failure belongs to the second create alone.
    inst.destroy(f);
    layout.missing = {LWINSTUPDATE_GLOBAL};
    EXPECT_EQ(inst.create(inst.priv, bone, &err), nullptr);
    EXPECT_STREQ(err, "Bad Global");
}

TEST_F(Module, GenericsRefuseOtherVersions) {
    for (const char *name : {"Bonewright", "Switchwright"}) {
        ActivateFunc *activate = server(LWLAYOUTGENERIC_CLASS, name);
        EXPECT_EQ(activate(3, FakeLayout::global(), layout.generic(), nullptr), AFUNC_BADVERSION) << name;
        // With panelOk false the modal panel answers as cancelled. That is not a failure: the
        // status stays AFUNC_OK and the user only gets a message.
        layout.panelOk = false;
        EXPECT_EQ(activate(2, FakeLayout::global(), layout.generic(), nullptr), AFUNC_OK) << name;
        ASSERT_FALSE(layout.messages.empty());
        EXPECT_EQ(layout.messages.back().line1, "No mesh selected");
    }
}
