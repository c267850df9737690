// A simulated Layout with the vantrix module, for the item channel functions: items built in
// code, Vantrix motion instances given their texts, values read back through the host, and a
// view of the item info that counts the module's queries (and may answer some wrongly, so a
// value that did not come from the host is told apart).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "vantrix_session.h"

namespace vantrix::test {

inline constexpr double kHalfPi = 1.5707963267948966;

// The host's item info as one instance sees it: every parameter query is counted by
// (item, code); positions of `lieAbout` are answered as (99, 99, 99).
struct CountingItemInfo {
    static inline const LWItemInfo *real = nullptr;
    static inline std::map<std::pair<LWItemID, int>, int> queries;
    static inline LWItemID lieAbout = nullptr;

    static void param(LWItemID item, LWItemParam code, LWTime t, LWDVector out) {
        ++queries[{item, static_cast<int>(code)}];
        if (item && item == lieAbout && code == LWIP_POSITION) {
            out[0] = out[1] = out[2] = 99.0;
            return;
        }
        real->param(item, code, t, out);
    }
    static int count(LWItemID item, int code) {
        const auto it = queries.find({item, code});
        return it == queries.end() ? 0 : it->second;
    }
};

class ItemFunctionTest : public ::testing::Test {
protected:
    ItemFunctionTest() {
        CountingItemInfo::real =
            static_cast<const LWItemInfo *>(vx.host().lookup(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT));
        counting = *CountingItemInfo::real;
        counting.param = CountingItemInfo::param;
        CountingItemInfo::queries.clear();
        CountingItemInfo::lieAbout = nullptr;
    }

    // A null at a position, rotation and scaling (keyed once).
    lwsim::Item &null(const std::string &name, lwsim::Vec3 position = {}, lwsim::Vec3 rotation = {},
                      lwsim::Vec3 scaling = {1, 1, 1}) {
        lwsim::Item *item = vx.scene().addNull(name);
        for (int k = 0; k < 3; ++k) {
            setChannel(*item, k, position[std::size_t(k)]);
            setChannel(*item, 3 + k, rotation[std::size_t(k)]);
            setChannel(*item, 6 + k, scaling[std::size_t(k)]);
        }
        return *item;
    }

    // A Vantrix instance on the item with these "KEY=value" lines (VER=2 and EndofData added).
    lwsim::HandlerAttachment *attach(lwsim::Item &item, std::vector<std::string> lines) {
        lines.insert(lines.begin(), "VER=2");
        lines.push_back("EndofData");
        return vx.attach(item, lines);
    }
    static ExprInstance &instance(lwsim::HandlerAttachment *h) { return VantrixSession::instance(*h); }
    // The instance's queries go through the counting view from now on.
    void countQueries(lwsim::HandlerAttachment *h) { instance(h).host.itemInfo = &counting; }

    // Channel k (0..8) of the item at a frame, through its handlers (rotations in radians).
    double channelAt(const lwsim::Item &item, int k, double frame) {
        const lwsim::Motion m = vx.motionAt(item, frame);
        const lwsim::Vec3 &v = k < 3 ? m.position : k < 6 ? m.rotation : m.scaling;
        return v[static_cast<std::size_t>(k % 3)];
    }
    // The scene runs at the default 30 frames per second.
    lwsim::Vec3 worldPosition(const lwsim::Item &item, double frame) {
        return vx.scene().param(&item, LWIP_W_POSITION, frame / 30.0);
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const std::string &m : vx.messages())
            if (m.rfind("error: ", 0) == 0) out.push_back(m.substr(7));
        return out;
    }

    VantrixSession vx;
    LWItemInfo counting{};
};

}  // namespace vantrix::test
