-- Central database of the pharmacy chain: the tables the NZOK update tool reads
-- and writes. Load it into an empty database:
--   mariadb <database> < db/schema.sql
--
-- The server must run with lower_case_table_names=1: the tool's statements name
-- the same tables in upper and in lower case (ACTION_REQUEST, action_request).
--
-- Texts are stored in Windows-1251 (the tool talks to the server in cp1251).
-- Yes/no values are one-letter texts: 'T' or 'F'.
-- Money, percentages and other decimals are decimal(15,4).
-- The history period table NHIF_PERIOD_CENTRAL is not here: the tool creates
-- it itself at its first start.
--
-- Almost every column accepts NULL or has a default: the tool and the chain's
-- request processing insert rows that name only some of the columns, and the
-- tool writes NULL for empty optional texts.

-- ---------------------------------------------------------------------------
-- Settings
-- ---------------------------------------------------------------------------

-- Named settings (environment variables): one set per pharmacy, PHARM_ID 0 is the central office.
CREATE TABLE `KZQ_ENV_VARS` (
  `ID` int(11) NOT NULL,
  `VAR_NAME` varchar(100) NOT NULL,
  `VAR_VALUE` text DEFAULT NULL,
  `PHARM_ID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`PHARM_ID`, `ID`),
  KEY `VAR_NAME` (`PHARM_ID`, `VAR_NAME`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- The chain's pharmacies; ID 0 is reserved for the central office and is not a row here.
CREATE TABLE `PHARMACY` (
  `ID` int(11) NOT NULL,
  `NAME` varchar(100) NOT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- ---------------------------------------------------------------------------
-- Action requests
-- ---------------------------------------------------------------------------

-- One row per request: which kind of object changed, how, and which object.
CREATE TABLE `ACTION_REQUEST` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `NOM_ID` int(11) NOT NULL,                  -- 1 article, 2 article group, 3 supplier, 4 producer, 5 measure name, 6 system operation
  `ACTION_ID` int(11) NOT NULL,               -- 1 insert, 2 update, 3 delete
  `ACTION_DATE` datetime DEFAULT NULL,
  `SYNC_REQUIRED` char(1) DEFAULT 'F',
  `IS_PROCESSED` char(1) DEFAULT 'F',
  `REMARK` varchar(255) DEFAULT NULL,
  `PHARM_ID` int(11) DEFAULT 0,               -- raised by: 0 = central office
  `NOM_KEY` int(11) DEFAULT NULL,             -- ID of the object in its live table
  `PROCESS_DATE` datetime DEFAULT NULL,
  `USER_ID` int(11) DEFAULT 0,
  `DEST_PHARM_ID` int(11) DEFAULT NULL,       -- NULL = every pharmacy
  `SYS_CMD` text DEFAULT NULL,                -- a system command carried instead of scripts
  PRIMARY KEY (`ID`),
  KEY `PENDING` (`IS_PROCESSED`, `NOM_ID`),
  KEY `NOM_KEY` (`NOM_ID`, `NOM_KEY`),
  KEY `ACTION_DATE` (`ACTION_DATE`)            -- the request status: requests since a day, an apply run's requests
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Delivery of each request to each pharmacy; the tool fills it with INSERT ... SELECT, so the column order matters.
CREATE TABLE `ACTION_REQUEST_STATUS` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `PHARM_ID` int(11) NOT NULL,
  `REQUEST_STATUS` int(11) NOT NULL DEFAULT 0, -- 0 = not delivered yet
  `MODIFY_DATE` datetime DEFAULT NULL,
  PRIMARY KEY (`ACTION_REQUEST_ID`, `PHARM_ID`),
  KEY `PHARM_ID` (`PHARM_ID`, `REQUEST_STATUS`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- ---------------------------------------------------------------------------
-- Nomenclature: live tables
-- ---------------------------------------------------------------------------

-- Manufacturers of articles.
CREATE TABLE `PRODUCER` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `NAME` varchar(100) DEFAULT NULL,
  `IS_ACTIVE` char(1) DEFAULT 'T',
  `ADDRESS` varchar(200) DEFAULT NULL,
  `TEL` varchar(20) DEFAULT NULL,
  `EMAIL` varchar(50) DEFAULT NULL,
  `TAX_NO` varchar(10) DEFAULT NULL,
  `BULSTAT` varchar(10) DEFAULT NULL,
  `BANK_NAME` varchar(100) DEFAULT NULL,
  `BANK_ACCOUNT` varchar(100) DEFAULT NULL,
  `BANK_CODE` varchar(8) DEFAULT NULL,
  `IBAN_BANK_CODE` varchar(8) DEFAULT NULL,
  `IBAN_BANK_ACCOUNT` varchar(22) DEFAULT NULL,
  `IBAN_VAT_ACCOUNT` varchar(22) DEFAULT NULL,
  `VAT_ID` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`ID`),
  KEY `NAME` (`NAME`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Names of the units in which articles are counted and sold (package, piece, tablet, ...).
CREATE TABLE `MEASURE_NAME` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `NAME` varchar(100) DEFAULT NULL,
  `SHORT_NAME` varchar(100) DEFAULT NULL,
  PRIMARY KEY (`ID`),
  KEY `NAME` (`NAME`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Article groups with their default margins and discounts.
CREATE TABLE `ARTICLE_GROUP` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `NAME` varchar(100) DEFAULT NULL,
  `MAX_OVERRATE` decimal(15,4) DEFAULT 0,
  `DEFAULT_DISCOUNT` decimal(15,4) DEFAULT 0,
  `TICKET_GROUP` int(11) DEFAULT 1,
  `DEFAULT_NZOK_DISCOUNT` decimal(15,4) DEFAULT 0,
  `CUSTOM_CARDS_DISCOUNT` decimal(15,4) DEFAULT 0,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Shelves of the central office (PHARM_ID 0) and of the pharmacies.
CREATE TABLE `SHELF` (
  `ID` int(11) NOT NULL,
  `PHARM_ID` int(11) NOT NULL DEFAULT 0,
  `NAME` varchar(100) DEFAULT NULL,
  PRIMARY KEY (`ID`, `PHARM_ID`),
  KEY `PHARM_ID` (`PHARM_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Articles: the products the pharmacies sell.
CREATE TABLE `ARTICLE` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `GROUP_ID` int(11) DEFAULT 0,
  `PRODUCER_ID` int(11) DEFAULT 0,
  `SALE_DEFAULT_MEASURE_ID` int(11) DEFAULT NULL,
  `SHELF_ID` int(11) DEFAULT 1,
  `NAME` varchar(255) DEFAULT NULL,
  `CYR_NAME` varchar(255) DEFAULT NULL,
  `GENERICA` varchar(100) DEFAULT NULL,
  `ATC_CODE` varchar(20) DEFAULT NULL,
  `ACTIVE_QUANTITY` varchar(100) DEFAULT NULL,
  `DESCRIPTION` varchar(255) DEFAULT NULL,
  `VAT` decimal(15,4) DEFAULT 20,
  `MAX_OVERRATE` decimal(15,4) DEFAULT 0,
  `BASE_PRICE` decimal(15,4) DEFAULT 0,
  `MIN_RESERVE` int(11) DEFAULT 1,
  `MAX_RESERVE` int(11) DEFAULT 1,
  `MIN_RESERVE_MEASURE_ID` int(11) DEFAULT NULL,
  `IS_DRUG` char(1) DEFAULT 'F',
  `DRUG_TYPE_ID` int(11) DEFAULT NULL,
  `IS_MINISTRY_PRICE` char(1) DEFAULT 'F',
  `IS_INVENTORISED` char(1) DEFAULT 'F',
  `BARCODE1` varchar(50) DEFAULT NULL,
  `BARCODE2` varchar(50) DEFAULT NULL,
  `PRINT_BARCODE` char(1) DEFAULT 'F',
  `QUANTITY_LEFT_DIRECT_SALE` decimal(15,4) DEFAULT NULL,
  `LAST_DELIVERY_ITEM_SALE_PRICE` decimal(15,4) DEFAULT NULL,
  `AUTO_DELIVERY_MEASURE_ID` int(11) DEFAULT NULL,
  `DEFAULT_DISCOUNT` decimal(15,4) DEFAULT 0,
  `DIRECT_SALE_MARGE` decimal(15,4) DEFAULT NULL,
  `IS_SALABLE` char(1) DEFAULT 'T',
  `WITH_PRESCRIPTION_ONLY` char(1) DEFAULT 'F',
  `DEFAULT_DIRECT_SALE_PRICE` decimal(15,4) DEFAULT 0,
  `DEFAULT_NZOK_SALE_PRICE` decimal(15,4) DEFAULT 0,
  `IS_MEDICINE` char(1) DEFAULT 'F',
  `DIRECT_SALE_MAX_PRICE` decimal(15,4) DEFAULT 0,
  PRIMARY KEY (`ID`),
  KEY `PRODUCER_ID` (`PRODUCER_ID`),
  KEY `GROUP_ID` (`GROUP_ID`),
  KEY `BARCODE1` (`BARCODE1`),
  KEY `BARCODE2` (`BARCODE2`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- The NZOK data of an article that is a reimbursed drug; ID is the article's ID.
CREATE TABLE `ARTICLE_NZOK` (
  `ID` int(11) NOT NULL,
  `PRESCRIPTION_TYPE_ID` int(11) DEFAULT 1,
  `NZOK_CODE` varchar(20) DEFAULT NULL,
  `NZOK_GROUP` int(11) DEFAULT 0,
  `QUANTITY_PER_PACK` int(11) DEFAULT 1,
  `MAX_PRICE` decimal(15,4) DEFAULT 0,
  `REINBURSEMENT` decimal(15,4) DEFAULT 0,
  `MAX_PRICE_OLD` decimal(15,4) DEFAULT 0,
  `REINBURSEMENT_OLD` decimal(15,4) DEFAULT 0,
  `MIN_RESERVE_NZOK` int(11) DEFAULT 1,
  `MIN_RESERVE_NZOK_MEASURE_ID` int(11) DEFAULT NULL,
  `MAX_RESERVE_NZOK` int(11) DEFAULT 1,
  `IS_FREE` char(1) DEFAULT 'F',
  `HAS_STICKER` char(1) DEFAULT 'T',
  `IS_DIVISIBLE` char(1) DEFAULT 'F',
  `DAY_DOSE_ALLOWED` decimal(15,4) DEFAULT NULL,
  `IS_ACTIVE` char(1) DEFAULT 'T',
  `NZOK_SHELF_ID` int(11) DEFAULT 1,
  `IS_STANDALONE` char(1) DEFAULT 'F',
  `IS_CONTROLLED_DOSE` char(1) DEFAULT 'F',
  `MIN_AGE` decimal(15,4) DEFAULT 0,          -- years
  `MAX_AGE` decimal(15,4) DEFAULT 0,          -- years; 0 = no limit
  `QUANTITY_LEFT_SALE_NZOK` decimal(15,4) DEFAULT NULL,
  `DEFAULT_DISCOUNT_NZOK` decimal(15,4) DEFAULT 0,
  `PRESCRIPTION_PERIOD` int(11) DEFAULT 0,
  `PRODUCT_GROUP_ID` int(11) DEFAULT 1,
  `MEDICAL_ARTICLE_TYPE_ID` int(11) DEFAULT 0,
  `IS_FULLY_PAID` char(1) DEFAULT 'F',
  PRIMARY KEY (`ID`),
  KEY `NZOK_CODE` (`NZOK_CODE`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Free-text information shown with an article at the counter; ID is the article's ID.
CREATE TABLE `ARTICLE_INFO` (
  `ID` int(11) NOT NULL,
  `ADDITIONAL_INFO` text DEFAULT NULL,
  `SHOW_INFO_DIRECT_SALE` char(1) DEFAULT 'F',
  `SHOW_INFO_SALE_NZOK` char(1) DEFAULT 'F',
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Measures of an article: the package (factor 1) and the smaller units; exactly one is atomic.
-- Rows with ARTICLE_ID 0 are temporary measures of a pending article request.
CREATE TABLE `MEASURE` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ARTICLE_ID` int(11) NOT NULL DEFAULT 0,
  `MEASURE_NAME_ID` int(11) NOT NULL,
  `FACTOR` int(11) NOT NULL DEFAULT 1,         -- units of this measure in one package
  `IS_ATOMIC` char(1) DEFAULT 'F',
  PRIMARY KEY (`ID`),
  KEY `ARTICLE_ID` (`ARTICLE_ID`, `IS_ATOMIC`),
  KEY `MEASURE_NAME_ID` (`MEASURE_NAME_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Articles that can replace an article.
CREATE TABLE `SUBSTITUDE_ARTICLE` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ARTICLE_ID` int(11) NOT NULL,
  `SUBSTITUDE_ARTICLE_ID` int(11) NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `ARTICLE_ID` (`ARTICLE_ID`),
  KEY `SUBSTITUDE_ARTICLE_ID` (`SUBSTITUDE_ARTICLE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Suppliers (wholesalers) of the chain; STICKER is their short code, unique among suppliers.
CREATE TABLE `SUPPLIER` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `STICKER` varchar(2) DEFAULT NULL,
  `NAME` varchar(100) DEFAULT NULL,
  `DISCOUNT_METHOD` int(11) DEFAULT 0,
  `ADDRESS` varchar(200) DEFAULT NULL,
  `TEL` varchar(20) DEFAULT NULL,
  `EMAIL` varchar(50) DEFAULT NULL,
  `IS_TAX_REGISTERED` char(1) DEFAULT 'T',
  `TAX_NO` varchar(10) DEFAULT NULL,
  `BULSTAT` varchar(10) DEFAULT NULL,
  `BANK_NAME` varchar(100) DEFAULT NULL,
  `BANK_ACCOUNT` varchar(100) DEFAULT NULL,
  `BRANCH_NO` varchar(20) DEFAULT NULL,
  `BANK_ADDRESS` varchar(200) DEFAULT NULL,
  `BANK_CODE` varchar(20) DEFAULT NULL,
  `PHARMACY_CODE` int(11) DEFAULT -1,
  `IBAN_BANK_CODE` varchar(20) DEFAULT NULL,
  `IBAN_BANK_ACCOUNT` varchar(34) DEFAULT NULL,
  `IBAN_VAT_ACCOUNT` varchar(34) DEFAULT NULL,
  `VAT_ID` varchar(20) DEFAULT NULL,
  `IS_NZOK_SUPPLIER` char(1) DEFAULT 'F',
  PRIMARY KEY (`ID`),
  KEY `STICKER` (`STICKER`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Suppliers' own codes of the articles.
CREATE TABLE `SUPPLIER_CODE` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `SUPPLIER_ID` int(11) NOT NULL,
  `ARTICLE_ID` int(11) NOT NULL,
  `CODE` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`ID`),
  KEY `SUPPLIER_ID` (`SUPPLIER_ID`),
  KEY `ARTICLE_ID` (`ARTICLE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Articles the pharmacies were asked for and could not sell; removed with the article.
CREATE TABLE `DENIAL` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ARTICLE_ID` int(11) NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `ARTICLE_ID` (`ARTICLE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Inventory check rows of the articles; removed with the article.
CREATE TABLE `INVENTORY_CHECK` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ARTICLE_ID` int(11) NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `ARTICLE_ID` (`ARTICLE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- ---------------------------------------------------------------------------
-- NZOK lists
-- ---------------------------------------------------------------------------

-- Disease classifier (MKB); diseases the current list no longer holds stay with IS_ACTIVE 'F'.
CREATE TABLE `DISEASE` (
  `ID` int(11) NOT NULL,
  `MKB` varchar(20) NOT NULL,
  `NAME` varchar(255) DEFAULT NULL,
  `IS_ACTIVE` char(1) DEFAULT 'T',
  `IS_CHRONIC` char(1) DEFAULT 'F',
  PRIMARY KEY (`ID`),
  KEY `MKB` (`MKB`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Which drug (NZOK code) is reimbursed for which disease (MKB code).
CREATE TABLE `DRUG_DISEASE` (
  `ID` int(11) NOT NULL,
  `MKB` varchar(20) NOT NULL,
  `NZOK_CODE` varchar(20) NOT NULL,
  PRIMARY KEY (`ID`),
  KEY `NZOK_CODE` (`NZOK_CODE`, `MKB`),
  KEY `MKB` (`MKB`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Drug-disease pairs kept inactive until a drug-disease list newer than the cut-off date lists them again.
CREATE TABLE `NZOK_INACTIVE_DRUG_DISEASE` (
  `NZOK_CODE` varchar(20) NOT NULL,
  `MKB` varchar(20) NOT NULL,
  PRIMARY KEY (`NZOK_CODE`, `MKB`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Drugs kept inactive until a drug list newer than the cut-off date lists them again.
CREATE TABLE `NZOK_INACTIVE_AFTER_DATE` (
  `NZOK_CODE` varchar(20) NOT NULL,
  PRIMARY KEY (`NZOK_CODE`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Fix packages already applied, one row each.
CREATE TABLE `NZOK_UPDATE_FIX` (
  `ID` int(11) NOT NULL,
  `FILE_NAME` varchar(255) DEFAULT NULL,
  `UPDATE_DATE` date DEFAULT NULL,
  `FIX_INDEX` int(11) DEFAULT 0,
  `APPLY_DATE` datetime DEFAULT NULL,
  PRIMARY KEY (`ID`),
  KEY `UPDATE_DATE` (`UPDATE_DATE`, `FIX_INDEX`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- ---------------------------------------------------------------------------
-- Request copies: the changed object as it travels with its request,
-- keyed by ACTION_REQUEST.ID and otherwise column for column like the live table
-- ---------------------------------------------------------------------------

-- Copy of a PRODUCER row.
CREATE TABLE `NOM_UPDATE_PRODUCER` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `NAME` varchar(100) DEFAULT NULL,
  `IS_ACTIVE` char(1) DEFAULT 'T',
  `ADDRESS` varchar(200) DEFAULT NULL,
  `TEL` varchar(20) DEFAULT NULL,
  `EMAIL` varchar(50) DEFAULT NULL,
  `TAX_NO` varchar(10) DEFAULT NULL,
  `BULSTAT` varchar(10) DEFAULT NULL,
  `BANK_NAME` varchar(100) DEFAULT NULL,
  `BANK_ACCOUNT` varchar(100) DEFAULT NULL,
  `BANK_CODE` varchar(8) DEFAULT NULL,
  `IBAN_BANK_CODE` varchar(8) DEFAULT NULL,
  `IBAN_BANK_ACCOUNT` varchar(22) DEFAULT NULL,
  `IBAN_VAT_ACCOUNT` varchar(22) DEFAULT NULL,
  `VAT_ID` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of a MEASURE_NAME row.
CREATE TABLE `NOM_UPDATE_MEASURE_NAME` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `NAME` varchar(100) DEFAULT NULL,
  `SHORT_NAME` varchar(100) DEFAULT NULL,
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of an ARTICLE_GROUP row.
CREATE TABLE `NOM_UPDATE_ARTICLE_GROUP` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `NAME` varchar(100) DEFAULT NULL,
  `MAX_OVERRATE` decimal(15,4) DEFAULT 0,
  `DEFAULT_DISCOUNT` decimal(15,4) DEFAULT 0,
  `TICKET_GROUP` int(11) DEFAULT 1,
  `DEFAULT_NZOK_DISCOUNT` decimal(15,4) DEFAULT 0,
  `CUSTOM_CARDS_DISCOUNT` decimal(15,4) DEFAULT 0,
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of an ARTICLE row.
CREATE TABLE `NOM_UPDATE_ARTICLE` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `GROUP_ID` int(11) DEFAULT 0,
  `PRODUCER_ID` int(11) DEFAULT 0,
  `SALE_DEFAULT_MEASURE_ID` int(11) DEFAULT NULL,
  `SHELF_ID` int(11) DEFAULT 1,
  `NAME` varchar(255) DEFAULT NULL,
  `CYR_NAME` varchar(255) DEFAULT NULL,
  `GENERICA` varchar(100) DEFAULT NULL,
  `ATC_CODE` varchar(20) DEFAULT NULL,
  `ACTIVE_QUANTITY` varchar(100) DEFAULT NULL,
  `DESCRIPTION` varchar(255) DEFAULT NULL,
  `VAT` decimal(15,4) DEFAULT 20,
  `MAX_OVERRATE` decimal(15,4) DEFAULT 0,
  `BASE_PRICE` decimal(15,4) DEFAULT 0,
  `MIN_RESERVE` int(11) DEFAULT 1,
  `MAX_RESERVE` int(11) DEFAULT 1,
  `MIN_RESERVE_MEASURE_ID` int(11) DEFAULT NULL,
  `IS_DRUG` char(1) DEFAULT 'F',
  `DRUG_TYPE_ID` int(11) DEFAULT NULL,
  `IS_MINISTRY_PRICE` char(1) DEFAULT 'F',
  `IS_INVENTORISED` char(1) DEFAULT 'F',
  `BARCODE1` varchar(50) DEFAULT NULL,
  `BARCODE2` varchar(50) DEFAULT NULL,
  `PRINT_BARCODE` char(1) DEFAULT 'F',
  `QUANTITY_LEFT_DIRECT_SALE` decimal(15,4) DEFAULT NULL,
  `LAST_DELIVERY_ITEM_SALE_PRICE` decimal(15,4) DEFAULT NULL,
  `AUTO_DELIVERY_MEASURE_ID` int(11) DEFAULT NULL,
  `DEFAULT_DISCOUNT` decimal(15,4) DEFAULT 0,
  `DIRECT_SALE_MARGE` decimal(15,4) DEFAULT NULL,
  `IS_SALABLE` char(1) DEFAULT 'T',
  `WITH_PRESCRIPTION_ONLY` char(1) DEFAULT 'F',
  `DEFAULT_DIRECT_SALE_PRICE` decimal(15,4) DEFAULT 0,
  `DEFAULT_NZOK_SALE_PRICE` decimal(15,4) DEFAULT 0,
  `IS_MEDICINE` char(1) DEFAULT 'F',
  `DIRECT_SALE_MAX_PRICE` decimal(15,4) DEFAULT 0,
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`),
  KEY `BARCODE1` (`BARCODE1`),
  KEY `BARCODE2` (`BARCODE2`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of an ARTICLE_NZOK row.
CREATE TABLE `NOM_UPDATE_ARTICLE_NZOK` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `PRESCRIPTION_TYPE_ID` int(11) DEFAULT 1,
  `NZOK_CODE` varchar(20) DEFAULT NULL,
  `NZOK_GROUP` int(11) DEFAULT 0,
  `QUANTITY_PER_PACK` int(11) DEFAULT 1,
  `MAX_PRICE` decimal(15,4) DEFAULT 0,
  `REINBURSEMENT` decimal(15,4) DEFAULT 0,
  `MAX_PRICE_OLD` decimal(15,4) DEFAULT 0,
  `REINBURSEMENT_OLD` decimal(15,4) DEFAULT 0,
  `MIN_RESERVE_NZOK` int(11) DEFAULT 1,
  `MIN_RESERVE_NZOK_MEASURE_ID` int(11) DEFAULT NULL,
  `MAX_RESERVE_NZOK` int(11) DEFAULT 1,
  `IS_FREE` char(1) DEFAULT 'F',
  `HAS_STICKER` char(1) DEFAULT 'T',
  `IS_DIVISIBLE` char(1) DEFAULT 'F',
  `DAY_DOSE_ALLOWED` decimal(15,4) DEFAULT NULL,
  `IS_ACTIVE` char(1) DEFAULT 'T',
  `NZOK_SHELF_ID` int(11) DEFAULT 1,
  `IS_STANDALONE` char(1) DEFAULT 'F',
  `IS_CONTROLLED_DOSE` char(1) DEFAULT 'F',
  `MIN_AGE` decimal(15,4) DEFAULT 0,
  `MAX_AGE` decimal(15,4) DEFAULT 0,
  `QUANTITY_LEFT_SALE_NZOK` decimal(15,4) DEFAULT NULL,
  `DEFAULT_DISCOUNT_NZOK` decimal(15,4) DEFAULT 0,
  `PRESCRIPTION_PERIOD` int(11) DEFAULT 0,
  `PRODUCT_GROUP_ID` int(11) DEFAULT 1,
  `MEDICAL_ARTICLE_TYPE_ID` int(11) DEFAULT 0,
  `IS_FULLY_PAID` char(1) DEFAULT 'F',
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`),
  KEY `NZOK_CODE` (`NZOK_CODE`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of an ARTICLE_INFO row (written by the chain, only read by the tool).
CREATE TABLE `NOM_UPDATE_ARTICLE_INFO` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `ADDITIONAL_INFO` text DEFAULT NULL,
  `SHOW_INFO_DIRECT_SALE` char(1) DEFAULT 'F',
  `SHOW_INFO_SALE_NZOK` char(1) DEFAULT 'F',
  PRIMARY KEY (`ACTION_REQUEST_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copies of the MEASURE rows of an article request; TEMP_ID is the temporary MEASURE row made for a new measure, 0 otherwise.
CREATE TABLE `NOM_UPDATE_MEASURE` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT 0,
  `ARTICLE_ID` int(11) DEFAULT 0,
  `MEASURE_NAME_ID` int(11) DEFAULT NULL,
  `FACTOR` int(11) DEFAULT 1,
  `IS_ATOMIC` char(1) DEFAULT 'F',
  `TEMP_ID` int(11) DEFAULT 0,
  KEY `ACTION_REQUEST_ID` (`ACTION_REQUEST_ID`, `FACTOR`),
  KEY `TEMP_ID` (`TEMP_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copies of the SUBSTITUDE_ARTICLE rows of an article request.
CREATE TABLE `NOM_UPDATE_SUBSTITUDE_ARTICLE` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT 0,
  `ARTICLE_ID` int(11) DEFAULT NULL,
  `SUBSTITUDE_ARTICLE_ID` int(11) DEFAULT NULL,
  KEY `ACTION_REQUEST_ID` (`ACTION_REQUEST_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;

-- Copy of a SUPPLIER row.
CREATE TABLE `NOM_UPDATE_SUPPLIER` (
  `ACTION_REQUEST_ID` int(11) NOT NULL,
  `ID` int(11) DEFAULT NULL,
  `STICKER` varchar(2) DEFAULT NULL,
  `NAME` varchar(100) DEFAULT NULL,
  `DISCOUNT_METHOD` int(11) DEFAULT 0,
  `ADDRESS` varchar(200) DEFAULT NULL,
  `TEL` varchar(20) DEFAULT NULL,
  `EMAIL` varchar(50) DEFAULT NULL,
  `IS_TAX_REGISTERED` char(1) DEFAULT 'T',
  `TAX_NO` varchar(10) DEFAULT NULL,
  `BULSTAT` varchar(10) DEFAULT NULL,
  `BANK_NAME` varchar(100) DEFAULT NULL,
  `BANK_ACCOUNT` varchar(100) DEFAULT NULL,
  `BRANCH_NO` varchar(20) DEFAULT NULL,
  `BANK_ADDRESS` varchar(200) DEFAULT NULL,
  `BANK_CODE` varchar(20) DEFAULT NULL,
  `PHARMACY_CODE` int(11) DEFAULT -1,
  `IBAN_BANK_CODE` varchar(20) DEFAULT NULL,
  `IBAN_BANK_ACCOUNT` varchar(34) DEFAULT NULL,
  `IBAN_VAT_ACCOUNT` varchar(34) DEFAULT NULL,
  `VAT_ID` varchar(20) DEFAULT NULL,
  `IS_NZOK_SUPPLIER` char(1) DEFAULT 'F',
  PRIMARY KEY (`ACTION_REQUEST_ID`),
  KEY `ID` (`ID`),
  KEY `STICKER` (`STICKER`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1251;
