/*
 * Checks that the host records keep a layout C code can share, and that the product-info macros
 * unpack what was packed.
 */
#include "lwhost/lwhost.h"

#include <gtest/gtest.h>

#include <type_traits>

// The records cross a C boundary: they must stay standard-layout and trivially copyable.
TEST(HostRecords, AreCCompatible) {
    EXPECT_TRUE(std::is_standard_layout_v<ModuleDescriptor>);
    EXPECT_TRUE(std::is_trivially_copyable_v<LWItemInfo>);
    EXPECT_TRUE(std::is_trivially_copyable_v<LWPanelFuncs>);
    EXPECT_TRUE(std::is_trivially_copyable_v<LWSceneInfo2>);
    EXPECT_EQ(MOD_SYSSYNC, 0x04121994UL);
}

TEST(HostRecords, ProductInfoFields) {
    // Packs major 7 from bit 20, minor 2 from bit 16, build 429 from bit 4 and the product in the
    // low bits; each macro must return its own field alone.
    const unsigned int info = (7u << 20) | (2u << 16) | (429u << 4) | LWINF_PRODLWAV;
    EXPECT_EQ(info & LWINF_PRODUCT, 1u);
    EXPECT_EQ(LWINF_GETBUILD(info), 429u);
    EXPECT_EQ(LWINF_GETMINOR(info), 2u);
    EXPECT_EQ(LWINF_GETMAJOR(info), 7u);
}
