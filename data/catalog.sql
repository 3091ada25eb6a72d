-- The product catalogue shipped with KESTA, built into Data/Catalog.db.
--
-- Every product, code and description here is invented for the program's
-- demonstration catalogue. Tables keep no primary keys or indexes on the
-- columns the queries filter, so rows come back in the order written here
-- (the part-list rules take the "first" charger row of a single-only line).
--
-- Codes used as wildcards: a charger with RF 1 fits every network; an
-- accessory or power supply with COUNTRY 0 fits every electrical network; a
-- cable or accessory with CONNECTION 0 fits both RS232 (1) and RS485 (2).
-- Electrical networks: 1 U.S.A. 117 V, 2 European 220 V, 4 English 240 V,
-- 5 Australian 240 V.

CREATE TABLE LDP (
    LDP TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    RF_TYPE INTEGER NOT NULL,      -- 2 narrow-band, 3 2.4 GHz, <= 0 not offered
    DEVICE_TYPE INTEGER NOT NULL   -- 1 device lines, 2 infrastructure
);

CREATE TABLE DevFeat (
    LDP TEXT NOT NULL,
    RAY_MIN INTEGER NOT NULL,      -- metres
    RAY_MAX INTEGER NOT NULL       -- metres
);

CREATE TABLE Devices (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    LDP TEXT NOT NULL
);

CREATE TABLE BaseStations (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    RF INTEGER NOT NULL
);

CREATE TABLE Cables (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    RF INTEGER NOT NULL,
    CONNECTION INTEGER NOT NULL    -- 1 RS232, 2 RS485, 0 both
);

CREATE TABLE Cables2Devices (
    CODE_CABLE TEXT NOT NULL,
    CODE_DEVICE TEXT NOT NULL
);

CREATE TABLE Accessories (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    COUNTRY INTEGER NOT NULL,
    CONNECTION INTEGER NOT NULL,
    SINGLE TEXT NOT NULL           -- "1" supplied once
);

CREATE TABLE Accessories2Devices (
    CODE_ACCESSORIES TEXT NOT NULL,
    CODE_DEVICE TEXT NOT NULL
);

CREATE TABLE PowerSupply (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    COUNTRY INTEGER NOT NULL
);

CREATE TABLE PowerSupply2Devices (
    CODE_POWER_SUPPLY TEXT NOT NULL,
    CODE_DEVICE TEXT NOT NULL
);

CREATE TABLE Chargers (
    CODE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    RF INTEGER NOT NULL,           -- 1 every network
    COUNTRY INTEGER NOT NULL,
    TRANS TEXT NOT NULL,           -- "1" with a radio transceiver
    MULTI TEXT NOT NULL,           -- "1" holds four devices
    KIT TEXT NOT NULL              -- "0" needs a separate power supply
);

CREATE TABLE Chargers2Devices (
    CODE_CHARGERS TEXT NOT NULL,
    LDP_DEVICES TEXT NOT NULL
);

-- Product lines ------------------------------------------------------------

INSERT INTO LDP (LDP, DESCRIPTION, RF_TYPE, DEVICE_TYPE) VALUES
    ('NB-ORB', 'Orbis narrow-band hand-held terminals', 2, 1),
    ('NB-TAL', 'Talon narrow-band rugged terminals', 2, 1),
    ('NB-PIX', 'Pixel narrow-band wrist scanners', 2, 1),
    ('WL-AUR', 'Aurora 2.4 GHz hand-held terminals', 3, 1),
    ('NB-INF', 'Narrow-band radio infrastructure', 2, 2),
    ('NB-VEX', 'Vex narrow-band terminals (withdrawn)', 0, 1);

INSERT INTO DevFeat (LDP, RAY_MIN, RAY_MAX) VALUES
    ('NB-ORB', 30, 50),
    ('NB-TAL', 25, 45),
    ('NB-PIX', 10, 20),
    ('WL-AUR', 15, 30),
    ('NB-VEX', 20, 40);

INSERT INTO Devices (CODE, DESCRIPTION, LDP) VALUES
    ('ORB-110', 'Orbis 110 hand-held terminal, 20 keys, laser scanner', 'NB-ORB'),
    ('ORB-140', 'Orbis 140 hand-held terminal, 40 keys, long-range scanner', 'NB-ORB'),
    ('TAL-300', 'Talon 300 rugged terminal, numeric keypad', 'NB-TAL'),
    ('TAL-320', 'Talon 320 rugged terminal, alphanumeric keypad, imager', 'NB-TAL'),
    ('PIX-10', 'Pixel 10 wrist scanner with ring trigger', 'NB-PIX'),
    ('AUR-24', 'Aurora 24 terminal, colour display, 2.4 GHz radio', 'WL-AUR'),
    ('AUR-28', 'Aurora 28 terminal, colour display, imager, 2.4 GHz radio', 'WL-AUR'),
    ('VEX-5', 'Vex 5 terminal', 'NB-VEX');

-- Base stations ------------------------------------------------------------

INSERT INTO BaseStations (CODE, DESCRIPTION, RF) VALUES
    ('BSN-900', 'Narrow-band base station 900, RS232 / RS485', 2),
    ('BSN-910', 'Narrow-band base station 910, outdoor housing', 2),
    ('BSW-240', '2.4 GHz base station 240, RS232 / RS485', 3);

-- Cables -------------------------------------------------------------------

INSERT INTO Cables (CODE, DESCRIPTION, RF, CONNECTION) VALUES
    ('CBL-232', 'Host cable RS232, 3 m', 2, 1),
    ('CBL-485', 'Network cable RS485, 10 m', 2, 2),
    ('CBL-ANT', 'Antenna extension cable, 2 m', 2, 0),
    ('CBL-W232', 'Host cable RS232 for 2.4 GHz base station, 3 m', 3, 1),
    ('CBL-W485', 'Network cable RS485 for 2.4 GHz base station, 10 m', 3, 2),
    ('CBL-CR232', 'Cradle host cable RS232, 2 m', 2, 1),
    ('CBL-CR485', 'Cradle network cable RS485, 5 m', 2, 2),
    ('CBL-WCR', 'Cradle cable for 2.4 GHz transceiver cradles', 3, 0);

INSERT INTO Cables2Devices (CODE_CABLE, CODE_DEVICE) VALUES
    ('CBL-232', 'BSN-900'),
    ('CBL-485', 'BSN-900'),
    ('CBL-ANT', 'BSN-900'),
    ('CBL-232', 'BSN-910'),
    ('CBL-485', 'BSN-910'),
    ('CBL-W232', 'BSW-240'),
    ('CBL-W485', 'BSW-240'),
    ('CBL-CR232', 'CRD-ORB1T-US'),
    ('CBL-CR485', 'CRD-ORB1T-US'),
    ('CBL-CR232', 'CRD-ORB4T-US'),
    ('CBL-CR485', 'CRD-ORB4T-US'),
    ('CBL-CR232', 'CRD-ORB1T-EU'),
    ('CBL-CR485', 'CRD-ORB1T-EU'),
    ('CBL-CR232', 'CRD-ORB4T-EU'),
    ('CBL-CR485', 'CRD-ORB4T-EU'),
    ('CBL-CR232', 'CRD-ORB1T'),
    ('CBL-CR485', 'CRD-ORB1T'),
    ('CBL-CR232', 'CRD-ORB4T'),
    ('CBL-CR485', 'CRD-ORB4T'),
    ('CBL-CR232', 'CRD-TAL1T'),
    ('CBL-CR485', 'CRD-TAL1T'),
    ('CBL-CR232', 'CRD-TAL1T-UK'),
    ('CBL-CR485', 'CRD-TAL1T-UK'),
    ('CBL-WCR', 'CRD-AUR1T'),
    ('CBL-WCR', 'CRD-AUR4T');

-- Accessories --------------------------------------------------------------

INSERT INTO Accessories (CODE, DESCRIPTION, COUNTRY, CONNECTION, SINGLE) VALUES
    ('ACC-MNT', 'Wall mounting kit', 0, 0, '0'),
    ('ACC-CFG', 'Network configuration software licence', 0, 0, '1'),
    ('ACC-232A', 'RS232 adapter, 9 to 25 pins', 0, 1, '0'),
    ('ACC-485T', 'RS485 active line terminator', 0, 2, '0'),
    ('ACC-LSP-US', 'Line surge protector, U.S.A. plug', 1, 0, '0'),
    ('ACC-LSP-EU', 'Line surge protector, European plug', 2, 0, '0'),
    ('ACC-LSP-UK', 'Line surge protector, English plug', 4, 0, '0'),
    ('ACC-LSP-AU', 'Line surge protector, Australian plug', 5, 0, '0'),
    ('ACC-BAT-ORB', 'Spare battery pack for Orbis terminals', 0, 0, '0'),
    ('ACC-BAT-AUR', 'Spare battery pack for Aurora terminals', 0, 0, '0');

INSERT INTO Accessories2Devices (CODE_ACCESSORIES, CODE_DEVICE) VALUES
    ('ACC-MNT', 'BSN-900'),
    ('ACC-CFG', 'BSN-900'),
    ('ACC-232A', 'BSN-900'),
    ('ACC-485T', 'BSN-900'),
    ('ACC-LSP-US', 'BSN-900'),
    ('ACC-LSP-EU', 'BSN-900'),
    ('ACC-LSP-UK', 'BSN-900'),
    ('ACC-LSP-AU', 'BSN-900'),
    ('ACC-MNT', 'BSN-910'),
    ('ACC-CFG', 'BSN-910'),
    ('ACC-MNT', 'BSW-240'),
    ('ACC-CFG', 'BSW-240'),
    ('ACC-485T', 'BSW-240'),
    ('ACC-MNT', 'CRD-ORB4-US'),
    ('ACC-MNT', 'CRD-ORB4T-US'),
    ('ACC-MNT', 'CRD-ORB4-EU'),
    ('ACC-MNT', 'CRD-ORB4T-EU'),
    ('ACC-MNT', 'CRD-ORB4'),
    ('ACC-MNT', 'CRD-ORB4T'),
    ('ACC-BAT-ORB', 'CRD-ORB1-US'),
    ('ACC-BAT-ORB', 'CRD-ORB1-EU'),
    ('ACC-BAT-ORB', 'CRD-ORB1'),
    ('ACC-BAT-AUR', 'CRD-AUR1'),
    ('ACC-BAT-AUR', 'CRD-AUR1T');

-- Power supplies -----------------------------------------------------------

INSERT INTO PowerSupply (CODE, DESCRIPTION, COUNTRY) VALUES
    ('PSU-12-US', 'Power supply 12 V, U.S.A. 117 V', 1),
    ('PSU-12-EU', 'Power supply 12 V, European 220 V', 2),
    ('PSU-12-UK', 'Power supply 12 V, English 240 V', 4),
    ('PSU-12-AU', 'Power supply 12 V, Australian 240 V', 5),
    ('PSU-24-US', 'Power supply 24 V for multi cradles, U.S.A. 117 V', 1),
    ('PSU-24-EU', 'Power supply 24 V for multi cradles, European 220 V', 2),
    ('PSU-24-UK', 'Power supply 24 V for multi cradles, English 240 V', 4),
    ('PSU-24-AU', 'Power supply 24 V for multi cradles, Australian 240 V', 5),
    ('PSU-UNI', 'Universal power supply 5 V, 100 to 240 V', 0);

INSERT INTO PowerSupply2Devices (CODE_POWER_SUPPLY, CODE_DEVICE) VALUES
    ('PSU-12-US', 'BSN-900'), ('PSU-12-EU', 'BSN-900'), ('PSU-12-UK', 'BSN-900'), ('PSU-12-AU', 'BSN-900'),
    ('PSU-12-US', 'BSN-910'), ('PSU-12-EU', 'BSN-910'), ('PSU-12-UK', 'BSN-910'), ('PSU-12-AU', 'BSN-910'),
    ('PSU-12-US', 'BSW-240'), ('PSU-12-EU', 'BSW-240'), ('PSU-12-UK', 'BSW-240'), ('PSU-12-AU', 'BSW-240'),
    ('PSU-UNI', 'ACC-485T'),
    ('PSU-12-US', 'CRD-ORB1'), ('PSU-12-EU', 'CRD-ORB1'), ('PSU-12-UK', 'CRD-ORB1'), ('PSU-12-AU', 'CRD-ORB1'),
    ('PSU-12-US', 'CRD-ORB1T'), ('PSU-12-EU', 'CRD-ORB1T'), ('PSU-12-UK', 'CRD-ORB1T'), ('PSU-12-AU', 'CRD-ORB1T'),
    ('PSU-24-US', 'CRD-ORB4'), ('PSU-24-EU', 'CRD-ORB4'), ('PSU-24-UK', 'CRD-ORB4'), ('PSU-24-AU', 'CRD-ORB4'),
    ('PSU-24-US', 'CRD-ORB4T'), ('PSU-24-EU', 'CRD-ORB4T'), ('PSU-24-UK', 'CRD-ORB4T'), ('PSU-24-AU', 'CRD-ORB4T'),
    ('PSU-12-US', 'CRD-TAL1'), ('PSU-12-EU', 'CRD-TAL1'), ('PSU-12-UK', 'CRD-TAL1'), ('PSU-12-AU', 'CRD-TAL1'),
    ('PSU-12-US', 'CRD-TAL1T'), ('PSU-12-EU', 'CRD-TAL1T'), ('PSU-12-UK', 'CRD-TAL1T'), ('PSU-12-AU', 'CRD-TAL1T'),
    ('PSU-UNI', 'CRD-PIX1'),
    ('PSU-12-US', 'CRD-AUR1'), ('PSU-12-EU', 'CRD-AUR1'), ('PSU-12-UK', 'CRD-AUR1'), ('PSU-12-AU', 'CRD-AUR1'),
    ('PSU-12-US', 'CRD-AUR1T'), ('PSU-12-EU', 'CRD-AUR1T'), ('PSU-12-UK', 'CRD-AUR1T'), ('PSU-12-AU', 'CRD-AUR1T'),
    ('PSU-24-US', 'CRD-AUR4'), ('PSU-24-EU', 'CRD-AUR4'), ('PSU-24-UK', 'CRD-AUR4'), ('PSU-24-AU', 'CRD-AUR4'),
    ('PSU-24-US', 'CRD-AUR4T'), ('PSU-24-EU', 'CRD-AUR4T'), ('PSU-24-UK', 'CRD-AUR4T'), ('PSU-24-AU', 'CRD-AUR4T');

-- Chargers (cradles) -------------------------------------------------------
--
-- Orbis: single and multi cradles, plain and with transceiver. Kits with
-- their power supply for the U.S.A. and Europe; elsewhere the generic
-- cradles (COUNTRY 0) with separate power supplies.
-- Talon: single cradles only; the plain ones fit every network (RF 1); an
-- English kit, else the generic cradles.
-- Pixel: plain single chargers only, generic (COUNTRY 0) only.
-- Aurora: the 2.4 GHz line; generic cradles only, plain ones for every network.

INSERT INTO Chargers (CODE, DESCRIPTION, RF, COUNTRY, TRANS, MULTI, KIT) VALUES
    ('CRD-ORB1-US', 'Orbis single cradle kit, U.S.A. 117 V', 2, 1, '0', '0', '1'),
    ('CRD-ORB1T-US', 'Orbis single cradle with transceiver kit, U.S.A. 117 V', 2, 1, '1', '0', '1'),
    ('CRD-ORB4-US', 'Orbis four-slot cradle kit, U.S.A. 117 V', 2, 1, '0', '1', '1'),
    ('CRD-ORB4T-US', 'Orbis four-slot cradle with transceiver kit, U.S.A. 117 V', 2, 1, '1', '1', '1'),
    ('CRD-ORB1-EU', 'Orbis single cradle kit, European 220 V', 2, 2, '0', '0', '1'),
    ('CRD-ORB1T-EU', 'Orbis single cradle with transceiver kit, European 220 V', 2, 2, '1', '0', '1'),
    ('CRD-ORB4-EU', 'Orbis four-slot cradle kit, European 220 V', 2, 2, '0', '1', '1'),
    ('CRD-ORB4T-EU', 'Orbis four-slot cradle with transceiver kit, European 220 V', 2, 2, '1', '1', '1'),
    ('CRD-ORB1', 'Orbis single cradle', 2, 0, '0', '0', '0'),
    ('CRD-ORB1T', 'Orbis single cradle with transceiver', 2, 0, '1', '0', '0'),
    ('CRD-ORB4', 'Orbis four-slot cradle', 2, 0, '0', '1', '0'),
    ('CRD-ORB4T', 'Orbis four-slot cradle with transceiver', 2, 0, '1', '1', '0'),
    ('CRD-TAL1T-UK', 'Talon single cradle with transceiver kit, English 240 V', 2, 4, '1', '0', '1'),
    ('CRD-TAL1-UK', 'Talon single cradle kit, English 240 V', 1, 4, '0', '0', '1'),
    ('CRD-TAL1T', 'Talon single cradle with transceiver', 2, 0, '1', '0', '0'),
    ('CRD-TAL1', 'Talon single cradle', 1, 0, '0', '0', '0'),
    ('CRD-PIX1', 'Pixel charging cup', 1, 0, '0', '0', '0'),
    ('CRD-PIX1D', 'Pixel desk charger with universal power supply', 1, 0, '0', '0', '1'),
    ('CRD-AUR1', 'Aurora single cradle', 1, 0, '0', '0', '0'),
    ('CRD-AUR1T', 'Aurora single cradle with 2.4 GHz transceiver', 3, 0, '1', '0', '0'),
    ('CRD-AUR4', 'Aurora four-slot cradle', 1, 0, '0', '1', '0'),
    ('CRD-AUR4T', 'Aurora four-slot cradle with 2.4 GHz transceiver', 3, 0, '1', '1', '0');

INSERT INTO Chargers2Devices (CODE_CHARGERS, LDP_DEVICES) VALUES
    ('CRD-ORB1-US', 'NB-ORB'), ('CRD-ORB1T-US', 'NB-ORB'), ('CRD-ORB4-US', 'NB-ORB'), ('CRD-ORB4T-US', 'NB-ORB'),
    ('CRD-ORB1-EU', 'NB-ORB'), ('CRD-ORB1T-EU', 'NB-ORB'), ('CRD-ORB4-EU', 'NB-ORB'), ('CRD-ORB4T-EU', 'NB-ORB'),
    ('CRD-ORB1', 'NB-ORB'), ('CRD-ORB1T', 'NB-ORB'), ('CRD-ORB4', 'NB-ORB'), ('CRD-ORB4T', 'NB-ORB'),
    ('CRD-TAL1T-UK', 'NB-TAL'), ('CRD-TAL1-UK', 'NB-TAL'), ('CRD-TAL1T', 'NB-TAL'), ('CRD-TAL1', 'NB-TAL'),
    ('CRD-PIX1', 'NB-PIX'), ('CRD-PIX1D', 'NB-PIX'),
    ('CRD-AUR1', 'WL-AUR'), ('CRD-AUR1T', 'WL-AUR'), ('CRD-AUR4', 'WL-AUR'), ('CRD-AUR4T', 'WL-AUR');
