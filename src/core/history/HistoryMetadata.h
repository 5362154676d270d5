#pragma once

class TDMBase;
class IOperatorInterface;

// Creates the central history period table (InnoDB: a period commits with
// the data it belongs to) when the database lacks it and tells the operator
// so; a table of another engine is converted to InnoDB with its columns,
// keys and rows. Safe when another desk does the same at the same moment.
// Answers true when this call created the table.
bool EnsureHistoryMetadata(TDMBase &db, IOperatorInterface &ui);
