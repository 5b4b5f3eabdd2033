-- What a destination market may demand of the carcass a piece comes from,
-- and where the station finds out: the slaughter registers with their age
-- class and final origins, the origins each market accepts (and the Chile
-- classifications it allows from them), the anomalies that disqualify a
-- carcass for a market, the pH and chill-room history, traced receptions,
-- and the slaughter lots disqualified for a market.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Privileges reach kavro_user through the default privileges of 0001.
-- Receptions and their items come from 0007: this file adds only the
-- columns the checks read on them.

-------------------------------------------------------------------------------
-- Columns the checks and the entry-lot query read on existing tables
-------------------------------------------------------------------------------

ALTER TABLE kavro_ven.produto
    -- 'M' = the product moves through production by its label
    ADD COLUMN IF NOT EXISTS movimentacao_producao char(1);

-------------------------------------------------------------------------------
-- Pallets (only what the entry-lot query reads)
-------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_pcp.pallet (
    id_pallet             bigint PRIMARY KEY
);
ALTER TABLE kavro_pcp.pallet
    -- 1 = reading one of its boxes dismantles the pallet
    ADD COLUMN IF NOT EXISTS desmontar_automatico smallint NOT NULL DEFAULT 0;

-------------------------------------------------------------------------------
-- Receptions of products and their traced items
-------------------------------------------------------------------------------

ALTER TABLE kavro_ven.recepcao_produto
    -- destination market the received meat was slaughtered for
    ADD COLUMN IF NOT EXISTS id_destino_abate  bigint;

-- One traced lot of a reception: the slaughter it comes from, its pH and
-- the sanitary maturation (hours) the supplier declared.
CREATE TABLE IF NOT EXISTS kavro_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado  bigint PRIMARY KEY
);
ALTER TABLE kavro_pcp.recepcao_item_rastreado
    ADD COLUMN IF NOT EXISTS id_recepcao_produto  bigint,
    ADD COLUMN IF NOT EXISTS data_abate           timestamp(0),
    ADD COLUMN IF NOT EXISTS valor_ph             numeric(5,2),
    -- null = not matured
    ADD COLUMN IF NOT EXISTS maturacao_sanitaria  numeric(9,2);

ALTER TABLE kavro_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS id_recepcao_item_rastreado  bigint;

CREATE INDEX IF NOT EXISTS item_recepcao_produto_rastreado_idx
    ON kavro_ven.item_recepcao_produto (id_recepcao_item_rastreado)
    WHERE id_recepcao_item_rastreado IS NOT NULL;

-------------------------------------------------------------------------------
-- Slaughter registers
-------------------------------------------------------------------------------

-- Kill-day numbering of the carcasses ("dia" on labels).
CREATE TABLE kavro_pec.dia (
    id_dia      bigint PRIMARY KEY,
    numero_dia  varchar(10) NOT NULL
);

-- Age classes by dentition, in months.
CREATE TABLE kavro_pec.idade (
    id_idade      bigint PRIMARY KEY,
    descricao     varchar(50) NOT NULL,
    meses_inicio  integer NOT NULL DEFAULT 0,
    meses_fim     integer NOT NULL DEFAULT 0,
    CONSTRAINT ck_idade_meses CHECK (meses_fim >= meses_inicio)
);

-- One carcass as slaughtered. The carcass weighing (id_carcaca_pesagem) is
-- the weighing at the end of the slaughter line; the quartering boxes point
-- back here through kavro_pcp.quarteio.
CREATE TABLE kavro_pec.registro_abate (
    id_registro_abate         bigint PRIMARY KEY,
    codigo_empresa            bigint REFERENCES kavro_fis.empresa (codigo_empresa),
    id_carcaca_pesagem        bigint,
    id_lote_abate             bigint REFERENCES kavro_pec.lote_abate (id_lote_abate),
    data_abate                timestamp(0),
    sequencia_abate           integer,
    numero_brinco             varchar(30),
    id_dia                    bigint REFERENCES kavro_pec.dia (id_dia),
    id_idade                  bigint REFERENCES kavro_pec.idade (id_idade),
    id_especie                bigint,
    id_tipificacao            bigint,
    id_qualidade              bigint,
    id_endereco_almoxarifado  bigint,
    -- origin (a destino_abate row) the side was finally qualified for
    procedencia_final         bigint,
    procedencia_final_b       bigint,
    classificacao_chile_a     varchar(10),
    classificacao_chile_b     varchar(10),
    -- pH typing: 'EX' exportable, 'NE' not exportable, 'NR' not read, ...
    resultado_classificacao   varchar(5),
    -- pieces already read, by side letter and piece type
    a1 smallint NOT NULL DEFAULT 0,
    a2 smallint NOT NULL DEFAULT 0,
    a3 smallint NOT NULL DEFAULT 0,
    b1 smallint NOT NULL DEFAULT 0,
    b2 smallint NOT NULL DEFAULT 0,
    b3 smallint NOT NULL DEFAULT 0
);

CREATE INDEX registro_abate_carcaca_idx
    ON kavro_pec.registro_abate (id_carcaca_pesagem);
CREATE INDEX registro_abate_lote_idx
    ON kavro_pec.registro_abate (id_lote_abate);

-------------------------------------------------------------------------------
-- What a market accepts and what disqualifies
-------------------------------------------------------------------------------

-- Origins are rows of kavro_pec.destino_abate too (tipo_destino 'P'): the
-- box's procedencia, the register's final origins and the slaughter lot's
-- destination all name one.

-- The origins a market (id_destino_abate) takes carcasses from
-- (id_destino_procedencia); permitir 0 lists an origin the market refuses.
-- classificacoes_permitidas is a ';'-separated list of Chile classes.
CREATE TABLE kavro_pec.destino_abate_procedencia (
    id_destino_abate_procedencia  bigint PRIMARY KEY,
    id_destino_abate              bigint NOT NULL REFERENCES kavro_pec.destino_abate (id_destino_abate),
    id_destino_procedencia        bigint NOT NULL REFERENCES kavro_pec.destino_abate (id_destino_abate),
    permitir                      smallint NOT NULL DEFAULT 1,
    exige_classificacao_chile     smallint NOT NULL DEFAULT 0,
    classificacoes_permitidas     varchar(200),
    CONSTRAINT uk_destino_abate_procedencia UNIQUE (id_destino_procedencia, id_destino_abate)
);

-- Anomaly motives a market lists; desclassifica 1 = a carcass side with
-- that anomaly cannot go there.
CREATE TABLE kavro_pec.destino_abate_motivo (
    id_destino_abate_motivo  bigint PRIMARY KEY,
    id_destino_abate         bigint      NOT NULL REFERENCES kavro_pec.destino_abate (id_destino_abate),
    motivo_desclassificacao  varchar(50) NOT NULL,
    desclassifica            smallint    NOT NULL DEFAULT 1,
    CONSTRAINT uk_destino_abate_motivo UNIQUE (id_destino_abate, motivo_desclassificacao)
);

-- Anomalies found on a carcass at inspection: banda 'A', 'B' or 'AB' (both
-- sides).
CREATE TABLE kavro_pec.historico_anomalia (
    id_historico_anomalia    bigint PRIMARY KEY,
    id_registro_abate        bigint      NOT NULL REFERENCES kavro_pec.registro_abate (id_registro_abate),
    banda                    varchar(2)  NOT NULL
        CONSTRAINT ck_historico_anomalia_banda CHECK (banda IN ('A', 'B', 'AB')),
    motivo_desclassificacao  varchar(50) NOT NULL,
    data_registro            timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    usuario                  varchar(63)
);

CREATE INDEX historico_anomalia_registro_idx
    ON kavro_pec.historico_anomalia (id_registro_abate);

-- A slaughter lot the quality service took off a market (residues, a
-- herd's sanitary status...). A row without data_liberacao is in force.
CREATE TABLE kavro_pec.lote_abate_desclassificacao (
    id_lote_abate_desclassificacao  bigint PRIMARY KEY,
    id_lote_abate                   bigint NOT NULL REFERENCES kavro_pec.lote_abate (id_lote_abate),
    id_destino_abate                bigint NOT NULL REFERENCES kavro_pec.destino_abate (id_destino_abate),
    motivo                          varchar(200),
    data_desclassificacao           timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    data_liberacao                  timestamp(0),
    usuario                         varchar(63)
);

CREATE INDEX lote_abate_desclassificacao_lote_idx
    ON kavro_pec.lote_abate_desclassificacao (id_lote_abate);

-------------------------------------------------------------------------------
-- Chill rooms and the pH typing done when a room is opened
-------------------------------------------------------------------------------

CREATE TABLE kavro_mat.camara (
    id_camara       bigint PRIMARY KEY,
    codigo_empresa  bigint REFERENCES kavro_fis.empresa (codigo_empresa),
    numero_camara   varchar(10)  NOT NULL,
    descricao       varchar(100) NOT NULL
);

-- One closing-to-opening cycle of a chill room; maturacao 1 = the room was
-- run as a maturation room.
CREATE TABLE kavro_pec.historico_abertura_camara (
    id_historico_abertura_camara  bigint PRIMARY KEY,
    id_camara                     bigint NOT NULL REFERENCES kavro_mat.camara (id_camara),
    data_fechamento_camara        timestamp(0) NOT NULL,
    data_abertura_camara          timestamp(0),
    maturacao                     smallint NOT NULL DEFAULT 0,
    usuario                       varchar(63)
);

-- The pH read on each carcass of the room when it was opened.
CREATE TABLE kavro_pec.historico_abertura_camara_item (
    id_historico_abertura_camara_item  bigint PRIMARY KEY,
    id_historico_abertura_camara       bigint NOT NULL
        REFERENCES kavro_pec.historico_abertura_camara (id_historico_abertura_camara) ON DELETE CASCADE,
    id_registro_abate                  bigint NOT NULL REFERENCES kavro_pec.registro_abate (id_registro_abate),
    valor_ph                           numeric(5,2),
    resultado_classificacao            varchar(5)
);

CREATE INDEX historico_abertura_camara_item_registro_idx
    ON kavro_pec.historico_abertura_camara_item (id_registro_abate);

-------------------------------------------------------------------------------
-- Server routines
-------------------------------------------------------------------------------

-- Whole hours of a number of hours (kavro.diferenca_data_hora gives them
-- with fraction): the hours before the decimal point, toward zero, so that
-- 71 h 59 min of maturation never counts as 72.
CREATE OR REPLACE FUNCTION kavro.horas(p_horas numeric)
    RETURNS numeric
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
    SELECT trunc(p_horas)
$$;

-- The markets of the order for which the slaughter lot is disqualified,
-- by their abbreviation (the description when there is none), joined with
-- ', ' in alphabetical order; the empty text when there is none, when the
-- lot or the order is unknown, or when either is null.  The order's
-- markets are those of the sale orders of its table's items and, when an
-- item has no sale order, every internal market.  Only disqualifications
-- still in force count.
CREATE OR REPLACE FUNCTION kavro_pec.desclassifica_destino_abate(p_id_lote_abate numeric,
                                                                 p_id_ordem_producao numeric)
    RETURNS text
    LANGUAGE sql
    STABLE
AS $$
    WITH destinos AS (
        SELECT OV.id_destino_abate
          FROM kavro_pcp.ordem_producao O
          JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
          JOIN kavro_ven.ordem_venda OV ON OV.id_ordem_venda = I.id_ordem_venda
         WHERE O.id_ordem_producao = kavro.numero_para_id(p_id_ordem_producao)
        UNION
        SELECT DA.id_destino_abate
          FROM kavro_pec.destino_abate DA
         WHERE DA.tipo_destino = 'D' AND DA.mercado_interno = 1
           AND EXISTS (SELECT 1
                         FROM kavro_pcp.ordem_producao O
                         JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
                        WHERE O.id_ordem_producao = kavro.numero_para_id(p_id_ordem_producao)
                          AND I.id_ordem_venda IS NULL)
    )
    SELECT COALESCE(string_agg(DISTINCT COALESCE(NULLIF(btrim(DA.sigla), ''), DA.descricao), ', '
                               ORDER BY COALESCE(NULLIF(btrim(DA.sigla), ''), DA.descricao)), '')
      FROM kavro_pec.lote_abate_desclassificacao LD
      JOIN destinos D ON D.id_destino_abate = LD.id_destino_abate
      JOIN kavro_pec.destino_abate DA ON DA.id_destino_abate = LD.id_destino_abate
     WHERE LD.id_lote_abate = kavro.numero_para_id(p_id_lote_abate)
       AND LD.data_liberacao IS NULL
$$;

GRANT EXECUTE ON FUNCTION kavro.horas(numeric) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro_pec.desclassifica_destino_abate(numeric, numeric) TO kavro_user;
