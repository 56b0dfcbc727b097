/*
 * Hands the panel its connection and look-up components: the window's own when its ChargeContext
 * holds them, otherwise ones built once on the connection and owned here until destruction. The
 * context is read at every call, so a connection or component the window sets later is picked up,
 * and a given component always wins over an own one.
 */
#include "charging/panel/ChargeServices.h"
#include "charging/panel/ChargeContext.h"
#include "his/components/CodeSearch.h"
#include "his/components/Drug.h"
#include "his/components/ListDrugs.h"
#include "his/dberror/DbError.h"

namespace charging::panel {

ChargeServices::ChargeServices(const ChargeContext& context) : m_context(context) {}

ChargeServices::~ChargeServices() = default;

his::db::Connection& ChargeServices::connection()
{
    // Checked at every call, so a window that connects later works without rebuilding the
    // services.
    if (!m_context.Connection)
        throw his::db::DbError(QStringLiteral("The program is not connected to the database."));
    return *m_context.Connection;
}

// The window's component, else the panel's own, made once on the connection.
template <class Component>
static Component& givenOrOwn(Component* given, std::unique_ptr<Component>& own, ChargeServices& services)
{
    if (given)
        return *given;
    // Built at first use. If connection() throws here, own stays empty and the next call tries
    // again.
    if (!own)
        own = std::make_unique<Component>(&services.connection());
    return *own;
}

his::components::CodeSearch& ChargeServices::codeSearch()
{
    return givenOrOwn(m_context.CodeSearch, m_ownSearch, *this);
}

his::components::Drug& ChargeServices::drug()
{
    return givenOrOwn(m_context.Drug, m_ownDrug, *this);
}

his::components::ListDrugs& ChargeServices::drugList()
{
    return givenOrOwn(m_context.DrugList, m_ownDrugList, *this);
}

} // namespace charging::panel
