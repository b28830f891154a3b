// When an article is due: available < threshold < maximum, the threshold being the minimum or,
// under reorder type "R", the reorder level, rounded and kept whole.
#include <gtest/gtest.h>

#include <string>

#include "pavrq/autoreq/due_decision.h"

namespace {

struct DueCase {
  const char* name;
  double maximum, minimum, reorder;
  const char* reorderType;
  double onHand, onOrder, onRequisitions;
  bool due;
  double threshold;
};

class DueDecisionTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueDecisionTest, AvailableBelowThresholdBelowMaximum) {
  const DueCase& c = GetParam();
  gxdata::ART_Record a;
  a.Q_MAXIMO = c.maximum;
  a.Q_MINIMO = c.minimum;
  a.Q_REORDEN = c.reorder;
  a.TIPO_REORDEN = c.reorderType;
  const brixal::StockFigures f{c.onHand, c.onOrder, c.onRequisitions};
  const pavrq::autoreq::DueDecision d = pavrq::autoreq::decideDue(a, f);
  EXPECT_EQ(d.due, c.due);
  EXPECT_DOUBLE_EQ(d.threshold, c.threshold);
  EXPECT_DOUBLE_EQ(d.available, c.onHand + c.onOrder + c.onRequisitions);
  EXPECT_DOUBLE_EQ(d.quantity, c.maximum - d.available);  // unrounded
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DueDecisionTest,
    ::testing::Values(
        DueCase{"BelowMinimum", 100, 20, 0, "", 5, 0, 0, true, 20},
        DueCase{"EveryKindOnOrderCounts", 100, 20, 0, "", 5, 10, 5, false, 20},
        DueCase{"OnOrderKeepsItBelow", 100, 20, 0, "", 5, 10, 4.5, true, 20},
        DueCase{"AvailableEqualToThreshold", 100, 20, 0, "", 12, 8, 0, false, 20},
        DueCase{"ThresholdEqualToMaximum", 50, 50, 0, "", 10, 0, 0, false, 50},
        DueCase{"ThresholdAboveMaximum", 50, 60, 0, "", 10, 0, 0, false, 60},
        DueCase{"AvailableAtMaximum", 50, 20, 0, "", 50, 0, 0, false, 20},
        DueCase{"NegativeStock", 50, 20, 0, "", -5, 0, 0, true, 20},
        // Reorder type "R": the reorder level is the threshold, above the minimum or below it.
        DueCase{"ReorderLevelAboveMinimum", 200, 40, 80, "R", 60, 0, 0, true, 80},
        DueCase{"ReorderLevelBelowMinimum", 200, 40, 10, "R", 20, 0, 0, false, 10},
        DueCase{"OtherReorderTypeUsesMinimum", 200, 40, 80, "X", 60, 0, 0, false, 40},
        // The threshold is rounded, halves away from zero; the quantity is not.
        DueCase{"ThresholdRoundedUp", 100, 19.5, 0, "", 19.75, 0, 0, true, 20},
        DueCase{"ThresholdRoundedDown", 100, 20.4, 0, "", 20.25, 0, 0, false, 20},
        // Limits of five digits are judged whole, not cut to four.
        DueCase{"FiveDigitThreshold", 50000, 12000, 0, "", 11000, 0, 0, true, 12000},
        DueCase{"FiveDigitReorderLevel", 90000, 1000, 25000, "R", 24000.5, 0, 0, true, 25000}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

}  // namespace
