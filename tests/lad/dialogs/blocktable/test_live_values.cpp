// The pages' live values read from the scan's run records, by kind and operand (registers 201-240 from the
// project), and nothing read outside the records for an index beyond them.
#include "lad/dialogs/blocktable/LiveValues.h"
#include "lad/program/ElementKinds.h"

#include <gtest/gtest.h>

#include <memory>

namespace lad::test {
namespace {

TEST(BlockLiveValues, FromTheRunRecords) {
    auto state = std::make_unique<CLadRunState>();
    auto program = std::make_unique<CLadProgram>();
    state->m_runT[4].nCur = 1234;
    state->m_runC[30].nCount = 99;
    state->m_runDR[199].nValue = 4;
    state->m_runDR[239].nValue = 11; // not the value: register 240 is the project's
    program->SetStoredRegister(240, -7);
    state->m_runG[2] = {1, 150, 250, 10};
    state->m_runAS[1].nResult = 5, state->m_runAS[1].nV3 = 3;
    state->m_simPI[0].nMV = 40, state->m_simPI[0].nTd = 66, state->m_simPI[0].nTi = 55;
    state->m_runMX[14].nOut = 8, state->m_runMX[14].nV[3] = 9;
    state->m_runC[3].nCount = 12, state->m_runC[3].nGateCopy = 150, state->m_runC[3].nGateElapsed = 42;
    const struct {
        int kind, index, operand, value;
    } rows[] = {
        {kKindG, 2, 1, 150}, {kKindG, 2, 2, 250}, {kKindG, 2, 3, 10}, {kKindG, 2, 0, 0},
        {kKindAS, 1, 0, 5},  {kKindAS, 1, 3, 3},  {kKindMD, 1, 0, 0}, {kKindPI, 0, 0, 40},
        {kKindPI, 0, 5, 55}, {kKindPI, 0, 6, 66}, {kKindPI, 0, 7, 0}, {kKindMX, 14, 0, 8},
        {kKindMX, 14, 4, 9}, {kKindMX, 15, 0, 0}, {kKindAS, -1, 0, 0}, {kKindC, 3, 0, 12},
        {kKindC, 3, 2, 150}, {kKindC, 3, 3, 42},  {kKindC, 3, 4, 0},  {kKindC, 31, 2, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(BlockLiveOperand(*state, r.kind, r.index, r.operand), r.value)
            << r.kind << " " << r.index << " " << r.operand;
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindT, 4), 1234);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindC, 30), 99);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindC, 31), 0);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindDR, 199), 4);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindDR, 239), -7);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindDR, 240), 0);
    EXPECT_EQ(BlockLiveValue(*program, *state, kKindQ, 0), 0);
}

} // namespace
} // namespace lad::test
