// The module as the host finds it: descriptor, server table, the handler activation with its
// checks and messages, and the bookkeeping of the interface activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrix_session.h"

namespace vantrix::test {
namespace {

TEST(Module, DescriptorAndServerTable) {
    EXPECT_EQ(_mod_descrip.sysSync, 0x04121994u);
    EXPECT_EQ(_mod_descrip.sysVersion, 3u);
    EXPECT_EQ(_mod_descrip.sysMachine, 0x300u);
    ASSERT_NE(_mod_descrip.startup, nullptr);
    // The start-up result is a plain number cast to a pointer. It is compared here and must not be
    // dereferenced.
    EXPECT_EQ(_mod_descrip.startup(), reinterpret_cast<void *>(4));
    ASSERT_NE(_mod_descrip.shutdown, nullptr);
    // The host's order; servers whose work is not built yet are left out of the table.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ItemMotionHandler", "Vantrix"},
        {"ItemMotionInterface", "Vantrix"},
        {"ChannelHandler", "Vtx_Channeler"},
        {"ChannelInterface", "Vtx_Channeler"},
        {"LayoutGeneric", "*VTX:Enable_Vantrix"},
        {"LayoutGeneric", "*VTX:Disable_Vantrix"},
        {"LayoutGeneric", "*VTX:Freeze_Vtx_Motion"},
        {"LayoutGeneric", "*VTX:Restart_Vtx_Errors"},
        {"LayoutGeneric", "*VTX:Make_Vtx_Interactive"},
        {"LayoutGeneric", "*VTX:Make_Vtx_Not_Interactive"},
        {"LayoutGeneric", "*VTX:Global_Motion_Access"},
        {"LayoutGeneric", "*VTX:Global_Morph_Access"},
        {"LayoutGeneric", "*VTX:Global_Channl_Access"},
        {"DisplacementHandler", "Vantrix_Morph"},
        {"DisplacementInterface", "Vantrix_Morph"},
        {"LayoutGeneric", "*VTX:Check_Expressions"}};  // beyond the host's list: lwsim play --check
    std::vector<std::pair<std::string, std::string>> got;
    // The table has no count: a record with a null className ends it, so that record must stay
    // last.
    for (const ServerRecord *s = _mod_descrip.serverDefs; s->className; ++s) {
        EXPECT_NE(s->activate, nullptr) << s->name;
        got.emplace_back(s->className, s->name);
    }
    // Comparing whole lists makes a missing, added or moved server fail the test, so a new server
    // has to be entered above at its place in the table.
    EXPECT_EQ(got, expected);
}

class Activation : public ::testing::Test {
protected:
    // The ASSERT macros return without a value and cannot be used in a function that returns int.
    // A missing server is therefore recorded with EXPECT, and -1 is returned in place of
    // dereferencing null.
    int activate(int version, void *local) {
        const lwsim::Server *server = vx.host().modules().find(LWITEMMOTION_HCLASS, "Vantrix");
        EXPECT_NE(server, nullptr);
        return server ? vx.host().activate(*server, version, local) : -1;
    }
    VantrixSession vx;
    lwsim::HandlerRecords records;
};

TEST_F(Activation, FillsTheHandlerRecord) {
    // Only the motion record is passed in, but the activation also fills the instance and item
    // parts, which the checks below read from the same HandlerRecords.
    ASSERT_EQ(activate(4, &records.motion), AFUNC_OK);
    EXPECT_NE(records.inst.create, nullptr);
    EXPECT_NE(records.inst.destroy, nullptr);
    EXPECT_NE(records.inst.copy, nullptr);
    EXPECT_NE(records.inst.load, nullptr);
    EXPECT_NE(records.inst.save, nullptr);
    ASSERT_NE(records.inst.descln, nullptr);
    EXPECT_NE(std::string(records.inst.descln(nullptr)).find("Vantrix"), std::string::npos);
    EXPECT_NE(records.item.useItems, nullptr);
    EXPECT_NE(records.item.changeID, nullptr);
    EXPECT_NE(records.motion.evaluate, nullptr);
    EXPECT_NE(records.motion.flags, nullptr);
    const HostServices &h = moduleState().host;
    EXPECT_EQ(h.hostVersion, 4);
    EXPECT_NE(h.itemInfo, nullptr);
    EXPECT_NE(h.envelopeFuncs, nullptr);
    // The evaluator is bound by address, so this must be the very record that expressEvalRecord
    // returns and not a copy.
    EXPECT_EQ(h.expressEval, expressEvalRecord());
}

TEST_F(Activation, OldInterfaceVersionIsRefusedAndBindsNothing) {
    // The module's state may still hold services bound by an earlier activation. Clearing it first
    // makes the null and zero checks below show what this refused call did.
    moduleState().host = HostServices{};
    EXPECT_EQ(activate(3, &records.motion), AFUNC_BADVERSION);
    EXPECT_EQ(records.inst.create, nullptr);
    EXPECT_EQ(records.motion.evaluate, nullptr);
    EXPECT_EQ(moduleState().host.itemInfo, nullptr);
    EXPECT_EQ(moduleState().host.hostVersion, 0);
    EXPECT_FALSE(std::filesystem::exists(vx.installDir() / "vtxopts.cfg"));  // options not read either
}

TEST_F(Activation, NoLocalRecordIsBadLocal) { EXPECT_EQ(activate(4, nullptr), AFUNC_BADLOCAL); }

TEST(ActivationWithoutEvaluator, ShowsTheTwoLinesAndReturnsBadGlobal) {
    // The argument leaves the evaluator out of the session. Its absence is the one missing service
    // that is explained to the user, and no callback is filled in.
    VantrixSession vx(false);
    const lwsim::Server *server = vx.host().modules().find(LWITEMMOTION_HCLASS, "Vantrix");
    ASSERT_NE(server, nullptr);
    lwsim::HandlerRecords records;
    EXPECT_EQ(vx.host().activate(*server, 4, &records.motion), AFUNC_BADGLOBAL);
    EXPECT_EQ(records.inst.create, nullptr);
    const std::vector<std::string> expected = {
        "error: Unable to access evaluation plugin | Please install the plugin 'Equation.p'"};
    EXPECT_EQ(vx.messages(), expected);
    // Through a scene: the instance is not made.
    std::string error;
    EXPECT_EQ(vx.attach(*vx.scene().addNull("A"), {}, error), nullptr);
    // Status 2 is AFUNC_BADGLOBAL, the same result as the direct activation above.
    EXPECT_NE(error.find("activation status 2"), std::string::npos) << error;
}

TEST(ActivationWithoutServices, EachRequiredServiceIsChecked) {
    for (const char *name : {LWITEMINFO_GLOBAL, LWSCENEINFO_GLOBAL, LWMESSAGEFUNCS_GLOBAL, LWLIGHTINFO_GLOBAL,
                             LWOBJECTINFO_GLOBAL, LWCHANNELINFO_GLOBAL, LWENVELOPEFUNCS_GLOBAL}) {
        // A withdrawn service stays away for the rest of the session, so each name gets a new one.
        // Otherwise a later name would fail because of an earlier one.
        VantrixSession vx;
        vx.host().withdraw(name);
        const lwsim::Server *server = vx.host().modules().find(LWITEMMOTION_HCLASS, "Vantrix");
        lwsim::HandlerRecords records;
        EXPECT_EQ(vx.host().activate(*server, 4, &records.motion), AFUNC_BADGLOBAL) << name;
        EXPECT_EQ(records.inst.create, nullptr) << name;
        // Unlike a missing evaluator, a missing host service is reported by the return code alone.
        EXPECT_TRUE(vx.messages().empty()) << name;
    }
}

TEST(InterfaceActivation, LinksAndParentsAreRecomputed) {
    VantrixSession vx;
    lwsim::Scene &scene = vx.scene();
    lwsim::Item *parent = scene.addNull("Parent");
    lwsim::Item *child = scene.addNull("Child");
    lwsim::Item *shared = scene.addNull("Shared");
    ASSERT_TRUE(scene.setParent(child, parent));
    ExprInstance &p = VantrixSession::instance(*vx.attach(*parent));
    ExprInstance &c = VantrixSession::instance(*vx.attach(*child));
    ExprInstance &s1 = VantrixSession::instance(*vx.attach(*shared));
    ExprInstance &s2 = VantrixSession::instance(*vx.attach(*shared));
    // The marks are set on all four instances so that the zeros checked after the activation can
    // only come from it.
    for (ExprInstance *i : {&p, &c, &s1, &s2}) i->scriptExecuted = 1;
    // New instances go to the head of the list, so the last one attached is first until the editor
    // opens on another.
    ASSERT_EQ(moduleState().instances, &s2);

    const lwsim::Server *server = vx.host().modules().find(LWITEMMOTION_ICLASS, "Vantrix");
    ASSERT_NE(server, nullptr);
    // The editor takes interface version 3 only; the host then offers the older version.
    LWInterface ui{&c, nullptr, nullptr, nullptr};
    EXPECT_EQ(vx.host().activate(*server, 4, &ui), AFUNC_BADVERSION);
    EXPECT_EQ(vx.host().activate(*server, 3, &ui), AFUNC_OK);
    EXPECT_EQ(ui.inst, &c);
    EXPECT_EQ(ui.panel, nullptr);          // the module's own editor, opened at the activation
    ASSERT_NE(ui.options, nullptr);
    EXPECT_EQ(ui.options(ui.inst), nullptr);
    // The instance being edited is moved to the head of the list. Counting four afterwards shows
    // that unlinking it lost none of the others.
    EXPECT_EQ(moduleState().instances, &c);
    EXPECT_EQ(c.previous, nullptr);
    int count = 0;
    for (ExprInstance *i = moduleState().instances; i; i = i->next) ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(p.linkExcluded, 0);
    EXPECT_EQ(c.linkExcluded, 0);
    // Two instances sit on the item Shared, and both are excluded. Parent and Child carry one each
    // and stay at 0.
    EXPECT_EQ(s1.linkExcluded, 1);
    EXPECT_EQ(s2.linkExcluded, 1);
    for (ExprInstance *i : {&p, &c, &s1, &s2}) EXPECT_EQ(i->scriptExecuted, 0);
    // The link follows the parent set between the items in the scene. An instance whose item has
    // no parent gets null.
    EXPECT_EQ(c.parentInstance, &p);
    EXPECT_EQ(p.parentInstance, nullptr);
    EXPECT_EQ(s1.parentInstance, nullptr);

    // An instance the module does not know is refused.
    ExprInstance stranger;
    LWInterface strange{&stranger, nullptr, nullptr, nullptr};
    // Version 4 gave AFUNC_BADVERSION for a known instance but gives AFUNC_BADLOCAL here, so the
    // instance is checked before the version. A null instance and a null record end the same way.
    EXPECT_EQ(vx.host().activate(*server, 4, &strange), AFUNC_BADLOCAL);
    EXPECT_EQ(strange.options, nullptr);
    LWInterface empty{};
    EXPECT_EQ(vx.host().activate(*server, 4, &empty), AFUNC_BADLOCAL);
    EXPECT_EQ(vx.host().activate(*server, 4, nullptr), AFUNC_BADLOCAL);
}

}  // namespace
}  // namespace vantrix::test
