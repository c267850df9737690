// A FakeLayout with a bound RigHost: what every primitive, rig and switcher test starts from.
#pragma once

#include "bonewright/primitives.h"
#include "fake_layout.h"

#include <gtest/gtest.h>

namespace bwtest {

class RigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(bonewright::bindRigServices(FakeLayout::global(), host.svc, nullptr), 0);
        host.generic = layout.generic();
        host.preset = &preset;
    }
    std::string sel(LWItemID id) const { return "SelectItem " + FakeLayout::hexOf(id); }
    std::string hex(LWItemID id) const { return FakeLayout::hexOf(id); }

    FakeLayout layout;
    bonewright::FollowerSettings preset;
    bonewright::RigHost host;
};

}  // namespace bwtest
