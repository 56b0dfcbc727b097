#include "results/WithConnection.h"
#include "results/ResultsSupport.h"
#include "his/db/Connection.h"

namespace results {

bool WithConnection(const std::function<void(his::db::Connection&)>& work)
{
    try {
        work(shared::ProgramConnection());
        return true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace results
