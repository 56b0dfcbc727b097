#pragma once
// The connection and the look-up components of one charge-entry panel: those
// its window hands over in its ChargeContext, or the panel's own on the
// window's connection where the window has none. Data access only: a failed
// statement throws his::db::DbError to the caller.
#include "charging/panel/ChargeContext.h"

#include <memory>

namespace charging::panel {

class ChargeServices {
public:
    explicit ChargeServices(const ChargeContext& context);
    ~ChargeServices();

    // Throws his::db::DbError when the window has no connection.
    his::db::Connection& connection();
    his::components::CodeSearch& codeSearch();
    his::components::Drug& drug();
    his::components::ListDrugs& drugList();

private:
    const ChargeContext& m_context;
    std::unique_ptr<his::components::CodeSearch> m_ownSearch;
    std::unique_ptr<his::components::Drug> m_ownDrug;
    std::unique_ptr<his::components::ListDrugs> m_ownDrugList;
};

} // namespace charging::panel
