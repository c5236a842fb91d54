// The pin and link edits a new mode makes on the blocks whose pins differ by mode: timer, counter, analog
// comparator, analog ramp and PWM. The caller has already written the new mode (PWM: type) into the block;
// these functions set the block's pin count, add, remove and renumber its pin records and move or re-create
// the links at them so that the sheet's tables match the new mode. An edit on a pin the block does not have
// changes nothing.
#pragma once

namespace fbd {

class CItemBase;
class COperandPool;
class CSheetEditor;

// The timer's pin groups: A modes 0, 4, 7 (4 pins); B modes 1, 2, 3, 5 (5 pins); C mode 6 (6 pins, two
// outputs' worth of timer numbers).
int TimerPinGroup(int nMode);

// Timer: from group to group as the old and new modes say; afterwards a new mode 7 unlinks input 2 and every
// link from output 1. Leaving mode 6 gives the second timer number back to the pool (when one is given).
void EditTimerPins(CSheetEditor& e, CItemBase* pTimer, int nOldMode, int nNewMode, COperandPool* pPool);
// Counter: into and out of mode 7 (the preset moves between inputs 4 and 3, input 5 comes and goes);
// afterwards a new mode 8 unlinks input 4 and every link from output 1.
void EditCounterPins(CSheetEditor& e, CItemBase* pCounter, int nOldMode, int nNewMode);
// Analog comparator: four inputs in modes 0, 1, 2, 5, three in 3, 4, 6, 7 (the reference moves between 4
// and 3); a new mode 5 unlinks inputs 2 to 4.
void EditComparatorPins(CSheetEditor& e, CItemBase* pComparator, int nOldMode, int nNewMode);
// Analog ramp: input 10 is there in mode 1 only.
void EditRampPins(CSheetEditor& e, CItemBase* pRamp, int nOldMode, int nNewMode);
// PWM: inputs 2 to 4 are there in type 1 only.
void EditPwmPins(CSheetEditor& e, CItemBase* pPwm, int nOldType, int nNewType);

} // namespace fbd
