// kx_ServerSettings: the service settings asset, its per-world copy with overrides, and the link factory.
#include "game/lobby/kx_ServerSettings.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/LenientJsonFields.h"
#include "net/EnetTransport.h"

namespace {

// Supplies the server address, application id, version and link used to reach the room service.
// The first access in a world loads the asset and keeps a private copy here, and the static
// setters change that copy. Address lookups then go from the most specific choice to the most
// general, with a fixed server ahead of any region. MakeTransport turns the resulting address into
// a link. FromJson and ParseAddress turn outside text into these values and reject malformed
// entries with a warning.
struct ServerSettingsStatics {
    std::shared_ptr<kx_ServerSettings> settings;
};

}  // namespace

// Built on the first call and then reused, so an override made through a setter stays visible to
// later readers. The world's statics own the object; callers get a plain pointer and must not
// delete it.
kx_ServerSettings* kx_ServerSettings::Instance() {
    auto& s = engine::PerWorld<ServerSettingsStatics>::Get();
    if (!s.settings) {
        engine::World& world = engine::World::Require();
        std::shared_ptr<kx_ServerSettings> loaded;
        // Checked before loading, so a missing asset ends in the defaults and the warning below.
        if (world.resources().Has(kServerSettingsAssetName) ||
            world.resources().HasContent(kServerSettingsAssetName)) {
            loaded = world.resources().Load<kx_ServerSettings>(kServerSettingsAssetName);
        }
        if (loaded) {
            // A copy of our own: overrides must not leak into the shared asset.
            s.settings = std::make_shared<kx_ServerSettings>(*loaded);
        } else {
            engine::Log::Warning(engine::Str("Service settings '", kServerSettingsAssetName,
                                             "' are missing; no server is configured."));
            s.settings = std::make_shared<kx_ServerSettings>();
        }
    }
    return s.settings.get();
}

void kx_ServerSettings::SetServerAddress(const ServerAddress& address) {
    Instance()->FixedServer = address;
}

// Replaces the address of the first entry with this code, or appends a new entry. AddressFor also
// stops at the first match, so both agree when a code is listed twice.
void kx_ServerSettings::SetRegionAddress(std::string_view code, const ServerAddress& address) {
    kx_ServerSettings* s = Instance();
    for (ServerRegion& r : s->Regions) {
        if (r.Code == code) {
            r.Address = address;
            return;
        }
    }
    s->Regions.push_back({std::string(code), address});
}

void kx_ServerSettings::SetAppId(std::string appId) {
    Instance()->AppIdRealtime = std::move(appId);
}

void kx_ServerSettings::SetGameVersion(std::string version) {
    Instance()->AppVersion = std::move(version);
}

// An empty factory brings back the ENet link, because MakeTransport tests it before each use.
void kx_ServerSettings::SetTransportFactory(TransportFactory factory) {
    Instance()->factory_ = std::move(factory);
}

std::optional<ServerAddress> kx_ServerSettings::AddressFor(std::string_view code) const {
    // The fixed server answers for every code, even one that is not listed.
    if (FixedServer) return FixedServer;
    for (const ServerRegion& r : Regions) {
        if (r.Code == code) return r.Address;
    }
    return std::nullopt;
}

std::optional<ServerAddress> kx_ServerSettings::DefaultAddress(std::string_view fallbackRegion) const {
    if (FixedServer) return FixedServer;
    // FixedRegion replaces the fallback rather than being tried before it. With FixedRegion "eu",
    // fallback "usw" and only "asia" and "usw" listed, the lookup of "eu" fails and the result is
    // the address of "asia", the first entry.
    if (auto a = AddressFor(FixedRegion.empty() ? fallbackRegion : std::string_view(FixedRegion))) return a;
    if (!Regions.empty()) return Regions.front().Address;
    return std::nullopt;
}

std::unique_ptr<net::ClientTransport> kx_ServerSettings::MakeTransport(const ServerAddress& address) const {
    if (factory_) return factory_(address);
    net::EnetClientSettings enet;
    enet.host = address.host;
    enet.port = address.port;
    return std::make_unique<net::EnetClientTransport>(enet);
}

std::optional<ServerAddress> kx_ServerSettings::ParseAddress(std::string_view text) {
    // Splits at the last colon, so a host may contain colons itself: "::1:5000" gives host "::1"
    // and port 5000. A missing host or port, as in ":5000" or "host:", is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) {
        engine::Log::Warning(engine::Str("Server address '", text, "' is not HOST:PORT."));
        return std::nullopt;
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing characters such as "80a", which from_chars would otherwise
    // accept as 80. Numbers too large for unsigned set ec, and the range test must come before the
    // narrowing below, where 65536 would wrap to 0.
    if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
        engine::Log::Warning(engine::Str("Server address '", text, "' has no port in 1..65535."));
        return std::nullopt;
    }
    return ServerAddress{std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

std::shared_ptr<kx_ServerSettings> kx_ServerSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<kx_ServerSettings>();
    Zarn::Internal::LenientJsonFields f(content, "ServerSettings");
    f.Read("AppIdRealtime", s->AppIdRealtime);
    f.Read("AppVersion", s->AppVersion);
    f.Read("UseNameServer", s->UseNameServer);
    f.Read("FixedRegion", s->FixedRegion);
    // A missing list quietly leaves Regions empty; one of the wrong type warns.
    if (content.is_object() && content.contains("Regions")) {
        const nlohmann::json& regions = content["Regions"];
        if (!regions.is_array()) {
            engine::Log::Warning("ServerSettings: 'Regions' is not a list; no regions are configured.");
        } else {
            for (const nlohmann::json& r : regions) {
                // The order matters: each key's presence and type are tested before its value is
                // read, since get throws on a wrong type. The port is compared as long long, so
                // 70000 is refused before it could be cut to 16 bits. One bad entry is skipped and
                // the rest are still read.
                const bool ok = r.is_object() && r.contains("Code") && r["Code"].is_string() &&
                                r.contains("Host") && r["Host"].is_string() && r.contains("Port") &&
                                r["Port"].is_number_integer() && r["Port"].get<long long>() > 0 &&
                                r["Port"].get<long long>() <= 65535;
                if (!ok) {
                    engine::Log::Warning(
                        "ServerSettings: a region entry needs Code, Host and a Port in 1..65535; "
                        "skipped.");
                    continue;
                }
                s->Regions.push_back(
                    {r["Code"].get<std::string>(),
                     {r["Host"].get<std::string>(), static_cast<std::uint16_t>(r["Port"].get<int>())}});
            }
        }
    }
    return s;
}
