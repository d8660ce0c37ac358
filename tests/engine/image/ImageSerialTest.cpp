#include <utility>

#include <gtest/gtest.h>

#include "engine/image/Image.h"

// The GL backend caches textures by address; the serial is what tells a new picture at a reused
// address from the one that was freed there.
TEST(ImageSerial, EveryPictureHasItsOwnSerialAndAMoveHandsItOver) {
    engine::Image a(4, 4, engine::Color::Red());
    engine::Image b(4, 4, engine::Color::Red());
    EXPECT_NE(a.Serial(), b.Serial());
    engine::Image copy(a);
    EXPECT_NE(copy.Serial(), a.Serial()) << "a copy is another picture";
    b = a;
    EXPECT_NE(b.Serial(), a.Serial());
    const auto serial = a.Serial();
    engine::Image moved(std::move(a));
    EXPECT_EQ(moved.Serial(), serial);
    EXPECT_NE(a.Serial(), serial) << "the emptied source is a new picture";
    EXPECT_TRUE(a.Empty());
    auto* slot = new engine::Image(2, 2);
    const auto first = slot->Serial();
    slot->~Image();
    new (slot) engine::Image(2, 2); // a new picture at the same address
    EXPECT_NE(slot->Serial(), first);
    delete slot;
}
