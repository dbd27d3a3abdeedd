#include "sales/SqlConnection.h"

#include "sales/PostgresConnection.h"
#include "sales/SqliteConnection.h"

namespace {

bool IsServerAddress(const std::string& address) {
  return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

// Returns null when Open fails, leaving in error whatever Open wrote there.
template <typename Connection>
std::unique_ptr<CSqlConnection> Opened(const std::string& address, std::string& error) {
  auto connection = std::make_unique<Connection>();
  if (!connection->Open(address, error)) return nullptr;
  return connection;
}

}  // namespace

std::unique_ptr<CSqlConnection> OpenSqlConnection(const std::string& address, std::string& error) {
  return IsServerAddress(address) ? Opened<CPostgresConnection>(address, error)
                                  : Opened<CSqliteConnection>(address, error);
}
