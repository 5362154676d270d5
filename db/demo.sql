-- Demonstration data for the central database: a few pharmacies, producers,
-- measure names, article groups, shelves, articles with their NZOK rows and
-- measures, diseases with drug-disease links, and suppliers.
-- Load it after schema.sql into the same database:
--   mariadb --default-character-set=utf8mb4 <database> < db/demo.sql
-- The file is UTF-8; the server stores the texts in cp1251.
-- NZOK codes, prices and reimbursement amounts are made up for demonstration;
-- they do not come from a published NZOK list.
-- No environment variables and no requests: the tool creates those itself.

SET NAMES utf8mb4;

-- Pharmacies of the chain (ID 0 is the central office and has no row).
INSERT INTO PHARMACY (ID, NAME) VALUES
  (1, 'Аптека "Център" - София'),
  (2, 'Аптека "Младост" - София'),
  (3, 'Аптека "Тракия" - Пловдив'),
  (4, 'Аптека "Чайка" - Варна');

INSERT INTO PRODUCER (ID, NAME, IS_ACTIVE, ADDRESS) VALUES
  (1, 'Софарма АД', 'T', 'гр. София'),
  (2, 'Актавис ЕАД', 'T', 'гр. София'),
  (3, 'Чайкафарма Висококачествените лекарства АД', 'T', 'гр. София'),
  (4, 'КРКА, д.д., Ново место', 'T', 'Словения'),
  (5, 'Тева Фармасютикълс България ЕООД', 'T', 'гр. София'),
  (6, 'Берлин-Хеми АГ', 'T', 'Германия');

INSERT INTO MEASURE_NAME (ID, NAME, SHORT_NAME) VALUES
  (1, 'Опаковка', 'оп.'),
  (2, 'Брой', 'бр.'),
  (3, 'ТАБЛЕТКА', 'ТАБЛЕТКА'),
  (4, 'КАПСУЛА', 'КАПСУЛА'),
  (5, 'АМПУЛА', 'АМПУЛА'),
  (6, 'ФЛАКОН', 'ФЛАКОН'),
  (7, 'САШЕ', 'САШЕ'),
  (8, 'ПАТРОН', 'ПАТРОН');

INSERT INTO ARTICLE_GROUP (ID, NAME, MAX_OVERRATE, DEFAULT_DISCOUNT, TICKET_GROUP, DEFAULT_NZOK_DISCOUNT, CUSTOM_CARDS_DISCOUNT) VALUES
  (1, 'Лекарства по НЗОК', 25, 0, 1, 0, 0),
  (2, 'Лекарства по лекарско предписание', 30, 0, 1, 0, 3),
  (3, 'Лекарства без рецепта', 35, 0, 1, 0, 5),
  (4, 'Медицински изделия', 40, 0, 1, 0, 5),
  (5, 'Хранителни добавки', 40, 5, 1, 0, 10),
  (6, 'Козметика', 45, 5, 1, 0, 10);

-- Central shelves (PHARM_ID 0; shelf 1 is the default of new articles) and two of pharmacy 1.
INSERT INTO SHELF (ID, PHARM_ID, NAME) VALUES
  (1, 0, 'Основен'),
  (2, 0, 'НЗОК'),
  (3, 0, 'Хладилник'),
  (4, 0, 'Витрина'),
  (1, 1, 'Рафт зад щанда'),
  (2, 1, 'Хладилник');

-- Articles: NZOK drugs 1-8, a prescription drug outside the NZOK list (9) and a food supplement (10).
INSERT INTO ARTICLE (ID, GROUP_ID, PRODUCER_ID, SALE_DEFAULT_MEASURE_ID, MIN_RESERVE_MEASURE_ID, AUTO_DELIVERY_MEASURE_ID, SHELF_ID,
                     NAME, CYR_NAME, GENERICA, ATC_CODE, ACTIVE_QUANTITY,
                     VAT, BASE_PRICE, IS_DRUG, IS_MEDICINE, WITH_PRESCRIPTION_ONLY, IS_SALABLE) VALUES
  (1, 1, 1, 1, 1, 1, 2, 'МЕТФОРМИН СОФАРМА ТАБЛЕТКА 850 MG X 30', 'МЕТФОРМИН СОФАРМА ТАБЛЕТКА 850 MG X 30', 'Metformin', 'A10BA02', '850 mg', 20, 2.8500, 'T', 'T', 'T', 'T'),
  (2, 1, 2, 3, 3, 3, 2, 'ГЛИКЛАЗИД АКТАВИС ТАБЛЕТКА 30 MG X 60', 'ГЛИКЛАЗИД АКТАВИС ТАБЛЕТКА 30 MG X 60', 'Gliclazide', 'A10BB09', '30 mg', 20, 7.4000, 'T', 'T', 'T', 'T'),
  (3, 1, 3, 5, 5, 5, 2, 'ЕНАЛАПРИЛ ТАБЛЕТКА 10 MG X 20', 'ЕНАЛАПРИЛ ТАБЛЕТКА 10 MG X 20', 'Enalapril', 'C09AA02', '10 mg', 20, 1.6500, 'T', 'T', 'T', 'T'),
  (4, 1, 4, 7, 7, 7, 2, 'ТЕНОКС ТАБЛЕТКА 5 MG X 30', 'ТЕНОКС ТАБЛЕТКА 5 MG X 30', 'Amlodipine', 'C08CA01', '5 mg', 20, 4.9000, 'T', 'T', 'T', 'T'),
  (5, 1, 5, 9, 9, 9, 2, 'БИСОПРОЛОЛ ТЕВА ТАБЛЕТКА 5 MG X 30', 'БИСОПРОЛОЛ ТЕВА ТАБЛЕТКА 5 MG X 30', 'Bisoprolol', 'C07AB07', '5 mg', 20, 3.7000, 'T', 'T', 'T', 'T'),
  (6, 1, 2, 11, 11, 11, 2, 'АТОРВАСТАТИН АКТАВИС ТАБЛЕТКА 20 MG X 30', 'АТОРВАСТАТИН АКТАВИС ТАБЛЕТКА 20 MG X 30', 'Atorvastatin', 'C10AA05', '20 mg', 20, 8.1000, 'T', 'T', 'T', 'T'),
  (7, 1, 1, 13, 13, 13, 2, 'САЛБУТАМОЛ СОФАРМА ФЛАКОН 100 MCG/ДОЗА 200 ДОЗИ', 'САЛБУТАМОЛ СОФАРМА ФЛАКОН 100 MCG/ДОЗА 200 ДОЗИ', 'Salbutamol', 'R03AC02', '100 mcg/доза', 20, 4.2000, 'T', 'T', 'T', 'T'),
  (8, 1, 3, 14, 14, 14, 2, 'КАРБАМАЗЕПИН ТАБЛЕТКА 200 MG X 50', 'КАРБАМАЗЕПИН ТАБЛЕТКА 200 MG X 50', 'Carbamazepine', 'N03AF01', '200 mg', 20, 5.3000, 'T', 'T', 'T', 'T'),
  (9, 2, 6, 16, 16, 16, 1, 'ОМЕПРАЗОЛ БЕРЛИН-ХЕМИ КАПСУЛА 20 MG X 28', 'ОМЕПРАЗОЛ БЕРЛИН-ХЕМИ КАПСУЛА 20 MG X 28', 'Omeprazole', 'A02BC01', '20 mg', 20, 6.0000, 'T', 'T', 'T', 'T'),
  (10, 5, 1, 18, 18, 18, 4, 'ВИТАМИН C 500 MG ТАБЛЕТКИ X 30', 'ВИТАМИН C 500 MG ТАБЛЕТКИ X 30', NULL, NULL, '500 mg', 20, 3.9000, 'F', 'F', 'F', 'T');

-- Measures: the package (factor 1) and, for packs of several units, the atomic unit.
INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES
  (1, 1, 1, 1, 'F'),   (2, 1, 3, 30, 'T'),
  (3, 2, 1, 1, 'F'),   (4, 2, 3, 60, 'T'),
  (5, 3, 1, 1, 'F'),   (6, 3, 3, 20, 'T'),
  (7, 4, 1, 1, 'F'),   (8, 4, 3, 30, 'T'),
  (9, 5, 1, 1, 'F'),   (10, 5, 3, 30, 'T'),
  (11, 6, 1, 1, 'F'),  (12, 6, 3, 30, 'T'),
  (13, 7, 6, 1, 'T'),
  (14, 8, 1, 1, 'F'),  (15, 8, 3, 50, 'T'),
  (16, 9, 1, 1, 'F'),  (17, 9, 4, 28, 'T'),
  (18, 10, 1, 1, 'T');

-- NZOK data of the reimbursed drugs; QUANTITY_PER_PACK is the factor of the atomic measure.
INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, PRESCRIPTION_TYPE_ID, NZOK_GROUP, QUANTITY_PER_PACK, MAX_PRICE, REINBURSEMENT,
                          MAX_PRICE_OLD, REINBURSEMENT_OLD, MIN_RESERVE_NZOK_MEASURE_ID, IS_FREE, HAS_STICKER, IS_DIVISIBLE,
                          IS_ACTIVE, NZOK_SHELF_ID, MIN_AGE, MAX_AGE, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, IS_FULLY_PAID) VALUES
  (1, 'AF101', 1, 101, 30, 3.6200, 3.0800, 3.6200, 3.0800, 1, 'F', 'T', 'T', 'T', 2, 0, 0, 1, 0, 'F'),
  (2, 'AF102', 1, 102, 60, 9.4500, 7.1500, 9.4500, 7.1500, 3, 'F', 'T', 'F', 'T', 2, 0, 0, 1, 0, 'F'),
  (3, 'CF201', 1, 201, 20, 2.1000, 1.5800, 2.1000, 1.5800, 5, 'F', 'T', 'T', 'T', 2, 0, 0, 1, 0, 'F'),
  (4, 'CF202', 1, 202, 30, 6.2400, 4.3700, 6.2400, 4.3700, 7, 'F', 'T', 'T', 'T', 2, 0, 0, 1, 0, 'F'),
  (5, 'CF203', 1, 203, 30, 4.7300, 3.3100, 4.7300, 3.3100, 9, 'F', 'T', 'T', 'T', 2, 0, 0, 1, 0, 'F'),
  (6, 'CF204', 1, 204, 30, 10.3500, 5.1800, 10.3500, 5.1800, 11, 'F', 'T', 'F', 'T', 2, 18, 0, 1, 0, 'F'),
  (7, 'RF301', 1, 301, 1, 5.3600, 4.0200, 5.3600, 4.0200, 13, 'F', 'T', 'F', 'T', 2, 0, 0, 1, 0, 'F'),
  (8, 'NF401', 1, 401, 50, 6.7600, 6.7600, 6.7600, 6.7600, 14, 'F', 'T', 'T', 'T', 2, 0, 0, 1, 0, 'T');

-- Disease classifier (MKB); E14 is no longer on the current list.
INSERT INTO DISEASE (ID, MKB, NAME, IS_ACTIVE, IS_CHRONIC) VALUES
  (1, 'E10', 'Инсулинозависим захарен диабет', 'T', 'T'),
  (2, 'E11', 'Неинсулинозависим захарен диабет', 'T', 'T'),
  (3, 'E14', 'Захарен диабет, неуточнен', 'F', 'T'),
  (4, 'E03', 'Други форми на хипотиреоидизъм', 'T', 'T'),
  (5, 'E78', 'Нарушения на обмяната на липопротеините и други липидемии', 'T', 'T'),
  (6, 'I10', 'Есенциална [първична] хипертония', 'T', 'T'),
  (7, 'I20', 'Стенокардия', 'T', 'T'),
  (8, 'I25', 'Хронична исхемична болест на сърцето', 'T', 'T'),
  (9, 'I50', 'Сърдечна недостатъчност', 'T', 'T'),
  (10, 'J44', 'Друга хронична обструктивна белодробна болест', 'T', 'T'),
  (11, 'J45', 'Астма', 'T', 'T'),
  (12, 'G40', 'Епилепсия', 'T', 'T'),
  (13, 'G20', 'Болест на Паркинсон', 'T', 'T'),
  (14, 'M05', 'Серопозитивен ревматоиден артрит', 'T', 'T'),
  (15, 'N18', 'Хронична бъбречна недостатъчност', 'T', 'T'),
  (16, 'J18', 'Пневмония без уточняване на причинителя', 'T', 'F');

-- Which drug is reimbursed for which disease.
INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES
  (1, 'E11', 'AF101'),
  (2, 'E11', 'AF102'),
  (3, 'I10', 'CF201'),
  (4, 'I50', 'CF201'),
  (5, 'I10', 'CF202'),
  (6, 'I20', 'CF202'),
  (7, 'I10', 'CF203'),
  (8, 'I20', 'CF203'),
  (9, 'I50', 'CF203'),
  (10, 'E78', 'CF204'),
  (11, 'I25', 'CF204'),
  (12, 'J45', 'RF301'),
  (13, 'J44', 'RF301'),
  (14, 'G40', 'NF401');

-- Wholesalers: five NZOK suppliers with their stickers and one supplier of non-drug goods.
INSERT INTO SUPPLIER (ID, STICKER, NAME, DISCOUNT_METHOD, ADDRESS, IS_TAX_REGISTERED, PHARMACY_CODE, IS_NZOK_SUPPLIER) VALUES
  (1, '01', 'Софарма Трейдинг АД', 1, 'гр. София', 'T', -1, 'T'),
  (2, '02', 'Фьоникс Фарма ЕООД', 1, 'гр. София', 'T', -1, 'T'),
  (3, '03', 'Стинг АД', 1, 'гр. София', 'T', -1, 'T'),
  (4, '04', 'Либра АД', 1, 'гр. София', 'T', -1, 'T'),
  (5, '05', 'Търговска лига - Национален аптечен център АД', 1, 'гр. София', 'T', -1, 'T'),
  (6, NULL, 'Медицински изделия и козметика ООД', 0, 'гр. Пловдив', 'T', -1, 'F');
