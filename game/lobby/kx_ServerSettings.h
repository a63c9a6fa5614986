// kx_ServerSettings: where the room service is (an address per region), the application id and the
// game version, from the content asset "ServerSettings" and the program's command-line overrides.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "net/Transport.h"

inline constexpr std::string_view kServerSettingsAssetName = "ServerSettings";

struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const ServerAddress&) const = default;
};

struct ServerRegion {
    std::string Code;  // a region code name ("eu", "usw", ...)
    ServerAddress Address;
};

class kx_ServerSettings : public engine::Asset {
public:
    // Builds the link to one server; the default makes a UDP (ENet) link, tests put in-process ones.
    using TransportFactory = std::function<std::unique_ptr<net::ClientTransport>(const ServerAddress&)>;

    std::string AppIdRealtime;  // empty: region changes are refused (there is no service to ask)
    std::string AppVersion;     // empty: the game configuration's GameVersion
    // Regions are chosen by code; off (or with a fixed server set) the lobby makes one plain connection.
    bool UseNameServer = true;
    std::string FixedRegion;  // empty: the lobby's DefaultServer
    std::vector<ServerRegion> Regions;
    std::optional<ServerAddress> FixedServer;  // set by --server: every connection goes there

    // The current world's settings: the content asset (defaults with a warning when it is missing)
    // with the overrides below applied. Each world keeps its own copy.
    static kx_ServerSettings* Instance();

    // ---- overrides for the program's options (current world) ----
    static void SetServerAddress(const ServerAddress& address);
    static void SetRegionAddress(std::string_view code, const ServerAddress& address);
    static void SetAppId(std::string appId);
    static void SetGameVersion(std::string version);
    static void SetTransportFactory(TransportFactory factory);

    // Whether connections go by region (UseNameServer and no fixed server).
    bool UsesNameServer() const { return UseNameServer && !FixedServer; }
    // The server for a region code: the fixed server when set, else the region's entry; none when the
    // code is not listed.
    std::optional<ServerAddress> AddressFor(std::string_view code) const;
    // The address of a plain connection: the fixed server, else the fixed region's, else the first
    // region's; none when nothing is configured.
    std::optional<ServerAddress> DefaultAddress(std::string_view fallbackRegion) const;
    std::unique_ptr<net::ClientTransport> MakeTransport(const ServerAddress& address) const;

    // "host:port" with a port in 1..65535; none (with a warning) for anything else.
    static std::optional<ServerAddress> ParseAddress(std::string_view text);

    static std::shared_ptr<kx_ServerSettings> FromJson(const nlohmann::json& content);

private:
    TransportFactory factory_;
};
