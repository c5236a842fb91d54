// The model record's copy rule.
#include "fbd/program/ModelTypeRec.h"

namespace fbd {

std::unique_ptr<CModelTypeRec> CModelTypeRec::Clone() const {
    auto copy = std::make_unique<CModelTypeRec>(*this);
    copy->m_nAnalogInput2 = m_nAnalogInput;
    copy->m_nZ = kZOperands;
    copy->m_nIndex = 0;
    return copy;
}

} // namespace fbd
