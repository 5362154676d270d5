/*
 * Declares the function that each KC_FUZZ_TARGET(Name) defines as KcFuzzName, so the replay test
 * can call every target on its stored inputs. Each declaration must match the Name given to its
 * macro exactly.
 */
#pragma once

#include "FuzzTarget.h"

// The fuzz targets, for the replay test.
int KcFuzzContainer(const std::uint8_t *data, std::size_t size);
int KcFuzzComponentStream(const std::uint8_t *data, std::size_t size);
int KcFuzzXmlTags(const std::uint8_t *data, std::size_t size);
int KcFuzzTextFields(const std::uint8_t *data, std::size_t size);
int KcFuzzRecordFile(const std::uint8_t *data, std::size_t size);
int KcFuzzProfileFile(const std::uint8_t *data, std::size_t size);
int KcFuzzUpdateFileNames(const std::uint8_t *data, std::size_t size);
int KcFuzzValueStream(const std::uint8_t *data, std::size_t size);
int KcFuzzUpdateCatalogue(const std::uint8_t *data, std::size_t size);
int KcFuzzFileNames(const std::uint8_t *data, std::size_t size);
int KcFuzzHistoryRecord(const std::uint8_t *data, std::size_t size);
int KcFuzzDualSQLFile(const std::uint8_t *data, std::size_t size);
int KcFuzzFirebirdScript(const std::uint8_t *data, std::size_t size);
int KcFuzzCollatedLookup(const std::uint8_t *data, std::size_t size);
