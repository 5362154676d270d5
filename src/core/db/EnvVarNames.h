#pragma once

#include <QLatin1String>

// The central environment variables the system reads and writes, with the
// defaults used when one is read while missing.
namespace EnvVar {

// Dates of the last applied NZOK update of each kind ("dd.MM.yyyy").
inline constexpr QLatin1String NZOKLastUpdateDrugs("NZOKLastUpdateDrugs");
inline constexpr QLatin1String NZOKLastUpdateDrugDisease("NZOKLastUpdateDrugDisease");
inline constexpr QLatin1String NZOKLastUpdateDisease("NZOKLastUpdateDisease");
inline constexpr QLatin1String NZOKLastUpdateDrugPrescription("NZOKLastUpdateDrugPrescription");
inline constexpr QLatin1String NZOKLastUpdateDrugAge("NZOKLastUpdateDrugAge");
inline constexpr QLatin1String NZOKLastUpdateStickers("NZOKLastUpdateStickers");
// Prescription dates after which drugs and drug-disease links count as inactive.
inline constexpr QLatin1String NZOKInactiveDrugDiseaseAfterPrescrDate("NZOKInactiveDrugDiseaseAfterPrescrDate");
inline constexpr QLatin1String NZOKInactiveAfterPrescriptionDate("NZOKInactiveAfterPrescriptionDate");
// Base address of the update server.
inline constexpr QLatin1String TarnaHttpMFolderPath("TarnaHttpMFolderPath");

// Default of every date variable above.
inline constexpr QLatin1String DefaultDate("01.06.2009");
// Default of TarnaHttpMFolderPath: the update server's folder "/m".
// The host is installation data: this address is served by the demo set-up
// (scripts/run.sh); an installation stores its own server in the variable.
inline constexpr QLatin1String DefaultUpdateServerUrl("http://127.0.0.1:8765/m");

} // namespace EnvVar
