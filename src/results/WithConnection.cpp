/*
 * Runs work on shared::ProgramConnection() and answers true when it returns. A SaveRefused goes to
 * shared::TellRefused and any other std::exception goes to ShowError, and each answers false.
 */
#include "results/WithConnection.h"
#include "results/ResultsSupport.h"
#include "his/db/Connection.h"
#include "shared/saves/SaveRefusal.h"

namespace results {

bool WithConnection(const std::function<void(his::db::Connection&)>& work)
{
    try {
        work(shared::ProgramConnection());
        return true;
    } catch (const his::db::SaveRefused& e) {
        shared::TellRefused(e);
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace results
