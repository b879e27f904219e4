/*
 * Checks what setting a size does to the five kinds of sizeable level item. A table of rows, each
 * with a factory, a type code, a size number and an expected shape, drives one parameterised test;
 * rows whose shape is (0, 0) expect no picture and an empty collision box. A second test
 * constructs one item of each kind and compares the collidable flags. Both tests call
 * keepGraphicsContext before they construct an item.
 */
#include "level/Bush.h"
#include "level/Castle.h"
#include "level/Cloud.h"
#include "level/Hill.h"
#include "level/LevelFixture.h"
#include "level/Pipe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct VariantCase {
    const char* name;
    // A factory instead of a finished item: the rows are built before any test body runs, so the
    // item is made only after the body's keepGraphicsContext call.
    std::function<std::unique_ptr<SizeableItem>()> make;
    int typeCode;
    int size;
    sf::Vector2f shape;  // (0, 0): the class has no such variant
};

// Returns the base pointer for every item class, so make<Bush> and make<Pipe> both fit the single
// std::function field.
template <class Item>
std::unique_ptr<SizeableItem> make() {
    return std::make_unique<Item>();
}

class SizeableItemTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(SizeableItemTest, SetItemSizeLoadsTheVariantOrNothing) {
    level_fixture::keepGraphicsContext();
    const VariantCase& row = GetParam();
    std::unique_ptr<SizeableItem> item = row.make();

    item->setItemSize(row.size);

    // The number is kept even when no variant exists for it: a pipe given -1 still reports
    // itemSize -1.
    EXPECT_EQ(item->itemSize, row.size);
    EXPECT_EQ(item->typeCode, row.typeCode);
    EXPECT_EQ(item->getSize(), row.shape);
    const bool known = row.shape != sf::Vector2f();
    if (known) {
        ASSERT_NE(item->getTexture(), nullptr);
        // A texture that never loaded a picture has size (0, 0), so the non-null pointer alone
        // would not prove that the file was read.
        EXPECT_NE(item->getTexture()->getSize(), sf::Vector2u()) << "the variant's picture was not read";
    } else {
        // Nothing is loaded: the item shows nothing and, if it is a pipe, is not solid anywhere.
        EXPECT_TRUE(item->getTexture() == nullptr || item->getTexture()->getSize() == sf::Vector2u());
        EXPECT_EQ(item->collisionBox, sf::FloatRect());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SizeableItemTest,
    ::testing::Values(VariantCase{"BushSmall", make<Bush>, TypeCode::Bush, 0, {109.f, 55.f}},
                      VariantCase{"BushMedium", make<Bush>, TypeCode::Bush, 1, {163.f, 55.f}},
                      VariantCase{"BushBig", make<Bush>, TypeCode::Bush, 2, {219.f, 55.f}},
                      VariantCase{"CloudSmall", make<Cloud>, TypeCode::Cloud, 0, {110.f, 83.f}},
                      VariantCase{"CloudMedium", make<Cloud>, TypeCode::Cloud, 1, {164.f, 83.f}},
                      VariantCase{"CloudBig", make<Cloud>, TypeCode::Cloud, 2, {220.f, 83.f}},
                      VariantCase{"HillSmall", make<Hill>, TypeCode::Hill, 0, {165.f, 65.f}},
                      VariantCase{"HillBig", make<Hill>, TypeCode::Hill, 2, {275.f, 120.f}},
                      VariantCase{"CastleSmall", make<Castle>, TypeCode::Castle, 0, {275.f, 275.f}},
                      VariantCase{"CastleBig", make<Castle>, TypeCode::Castle, 2, {457.f, 448.f}},
                      VariantCase{"PipeMedium", make<Pipe>, TypeCode::Pipe, 1, {110.f, 170.f}},
                      VariantCase{"PipeBig", make<Pipe>, TypeCode::Pipe, 2, {110.f, 225.f}},
                      VariantCase{"HillHasNoMedium", make<Hill>, TypeCode::Hill, 1, {}},
                      VariantCase{"CastleHasNoMedium", make<Castle>, TypeCode::Castle, 1, {}},
                      VariantCase{"BushSizeThree", make<Bush>, TypeCode::Bush, 3, {}},
                      VariantCase{"CloudSizeThree", make<Cloud>, TypeCode::Cloud, 3, {}},
                      VariantCase{"HillSizeThree", make<Hill>, TypeCode::Hill, 3, {}},
                      VariantCase{"CastleSizeThree", make<Castle>, TypeCode::Castle, 3, {}},
                      VariantCase{"PipeSizeThree", make<Pipe>, TypeCode::Pipe, 3, {}},
                      VariantCase{"PipeNegativeSize", make<Pipe>, TypeCode::Pipe, -1, {}}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

// No setItemSize call here: the flag must already be right after construction alone.
TEST(SizeableItem, OnlyThePipeIsSolid) {
    level_fixture::keepGraphicsContext();
    Pipe pipe;
    Bush bush;
    Cloud cloud;
    Hill hill;
    Castle castle;
    EXPECT_TRUE(pipe.collidable);
    EXPECT_FALSE(bush.collidable);
    EXPECT_FALSE(cloud.collidable);
    EXPECT_FALSE(hill.collidable);
    EXPECT_FALSE(castle.collidable);
}

}  // namespace
