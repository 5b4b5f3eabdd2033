-- The weighing session of the deboning production entry: who may weigh how,
-- the cattle classifications, lots per user and species, the permitted raw
-- materials (families, compositions, technical sheets), recipients and
-- tares, storage addresses, box-label layouts, the entry lots (boxes) and
-- their quartering, the destination markets behind an order and the printer
-- graphics packages of the label layouts.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Privileges reach kavro_user through the default privileges of 0001.
-- Same conventions as 0003: bigint ids, timestamp(0) dates, numeric(15,3)
-- weights, smallint 0/1 flags.

-------------------------------------------------------------------------------
-- Columns the session reads on tables that exist already
-------------------------------------------------------------------------------

ALTER TABLE kavro.config_kavro
    -- null or non-zero: a quartering box prints its label
    ADD COLUMN IF NOT EXISTS imprimir_etq_quarteio  smallint,
    -- file a scale program writes instead of a port (the indicator is then shown)
    ADD COLUMN IF NOT EXISTS arquivo_balanca_desossa varchar(260);

ALTER TABLE kavro_fis.empresa
    ADD COLUMN IF NOT EXISTS sif varchar(10);

-- A typed or bound text as a number: null when it is not one (blank, letters,
-- a stray comma), so that a product or lot "code" the operator typed never
-- makes a statement fail.
CREATE FUNCTION kavro.texto_para_numero(p_texto text)
    RETURNS numeric
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN btrim(p_texto) ~ '^[+-]?[0-9]{1,30}([.][0-9]{1,30})?$' THEN btrim(p_texto)::numeric
           END
$$;

-- Product codes are digits only (see 0003); the stations type and bind them
-- as numbers, so "01001" and 1001 name the same product.  The lookups
-- compare as numbers through this index.
CREATE INDEX produto_codigo_numero_idx
    ON kavro_ven.produto ((CAST(codigo_produto AS numeric)));

ALTER TABLE kavro_ven.produto
    ADD COLUMN IF NOT EXISTS tara_carretilha              numeric(15,3),
    -- 1 = the product ships by quantity: a box counts its quantity, not 1
    ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS dias_validade                integer;

-------------------------------------------------------------------------------
-- Employees and their weighing permissions
-------------------------------------------------------------------------------

CREATE TABLE kavro_rh.funcionario (
    id_funcionario                  bigint PRIMARY KEY,
    nome                            varchar(100) NOT NULL,
    -- login name (session_user); compared without case
    username                        varchar(63),
    -- manual weighing: both flags must be 1 for the "Manual" mode
    permite_pesagem_desossa_manual  smallint NOT NULL DEFAULT 0,
    pesagem_desossa_manual          smallint NOT NULL DEFAULT 0,
    -- automatic confirmation of a stable weight
    permitir_pesagem_desossa_aut    smallint NOT NULL DEFAULT 0,
    -- typed weight while reading labels and weighing
    pesagem_desossa_leitor          smallint NOT NULL DEFAULT 0
);

-- One employee per login, whatever the case it was typed in.
CREATE UNIQUE INDEX funcionario_username_uk
    ON kavro_rh.funcionario (upper(btrim(username)))
    WHERE username IS NOT NULL;

-------------------------------------------------------------------------------
-- Cattle classifications
-------------------------------------------------------------------------------

CREATE TABLE kavro_pec.especie_gado (
    id_especie_gado  bigint PRIMARY KEY,
    descricao        varchar(100) NOT NULL,
    -- null = a species of every company
    codigo_empresa   bigint REFERENCES kavro_fis.empresa (codigo_empresa)
);

CREATE TABLE kavro_pec.tipificacao_gado (
    id_tipificacao_gado  bigint PRIMARY KEY,
    descricao            varchar(100) NOT NULL
);

CREATE TABLE kavro_pec.qualidade_carcaca (
    id_qualidade_carcaca  bigint PRIMARY KEY,
    descricao             varchar(100) NOT NULL
);

-------------------------------------------------------------------------------
-- Lots: their users, species and families
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.parametro_lote_usuario (
    id_parametro_lote  bigint NOT NULL REFERENCES kavro_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE,
    usuario            name   NOT NULL
        CONSTRAINT ck_parametro_lote_usuario_minusculo CHECK (usuario = lower(btrim(usuario))),
    CONSTRAINT pk_parametro_lote_usuario PRIMARY KEY (id_parametro_lote, usuario)
);

CREATE INDEX parametro_lote_usuario_usuario_idx
    ON kavro_pcp.parametro_lote_usuario (usuario);

CREATE TABLE kavro_pcp.parametro_lote_especie (
    id_parametro_lote  bigint NOT NULL REFERENCES kavro_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE,
    id_especie_gado    bigint NOT NULL REFERENCES kavro_pec.especie_gado (id_especie_gado),
    CONSTRAINT pk_parametro_lote_especie PRIMARY KEY (id_parametro_lote, id_especie_gado)
);

CREATE INDEX parametro_lote_especie_especie_idx
    ON kavro_pcp.parametro_lote_especie (id_especie_gado);

CREATE TABLE kavro_pcp.familia_lote (
    id_familia         bigint NOT NULL REFERENCES kavro_pcp.familia (id_familia) ON DELETE CASCADE,
    id_parametro_lote  bigint NOT NULL REFERENCES kavro_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE,
    CONSTRAINT pk_familia_lote PRIMARY KEY (id_familia, id_parametro_lote)
);

CREATE INDEX familia_lote_lote_idx
    ON kavro_pcp.familia_lote (id_parametro_lote);

-------------------------------------------------------------------------------
-- Materials, families of raw material, compositions, technical sheets
-------------------------------------------------------------------------------

CREATE TABLE kavro_mat.material (
    codigo_material  varchar(30) PRIMARY KEY,
    descricao        varchar(200) NOT NULL,
    -- label layout of the material's boxes
    id_layout_exp    bigint REFERENCES kavro_ven.layout_exp (id_layout_exp)
);

CREATE INDEX produto_material_idx
    ON kavro_ven.produto (codigo_material);

CREATE TABLE kavro_pcp.familia_materia_prima (
    id_familia       bigint      NOT NULL REFERENCES kavro_pcp.familia (id_familia) ON DELETE CASCADE,
    codigo_material  varchar(30) NOT NULL REFERENCES kavro_mat.material (codigo_material),
    CONSTRAINT pk_familia_materia_prima PRIMARY KEY (id_familia, codigo_material)
);

CREATE TABLE kavro_ven.composicao (
    id_composicao                  bigint PRIMARY KEY,
    -- the composed product and one of its components
    sequencial_produto             bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    sequencial_produto_componente  bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    quantidade                     numeric(15,3),
    -- 1 = composed by packing list, not by reclassification at the line
    romaneio_composicao            smallint NOT NULL DEFAULT 0
);

CREATE INDEX composicao_produto_idx
    ON kavro_ven.composicao (sequencial_produto);
CREATE INDEX composicao_componente_idx
    ON kavro_ven.composicao (sequencial_produto_componente);

CREATE TABLE kavro_pcp.ficha_tecnica (
    id_ficha_tecnica    bigint PRIMARY KEY,
    sequencial_produto  bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    descricao           varchar(200)
);

CREATE INDEX ficha_tecnica_produto_idx
    ON kavro_pcp.ficha_tecnica (sequencial_produto);

CREATE TABLE kavro_pcp.ficha_tecnica_item (
    id_ficha_tecnica_item  bigint PRIMARY KEY,
    id_ficha_tecnica       bigint      NOT NULL REFERENCES kavro_pcp.ficha_tecnica (id_ficha_tecnica) ON DELETE CASCADE,
    codigo_material        varchar(30) NOT NULL REFERENCES kavro_mat.material (codigo_material),
    quantidade             numeric(15,3),
    -- 1 = the line may take a substitute of this material
    alteracao_producao     smallint NOT NULL DEFAULT 0
);

CREATE INDEX ficha_tecnica_item_ficha_idx
    ON kavro_pcp.ficha_tecnica_item (id_ficha_tecnica);

CREATE TABLE kavro_pcp.ficha_tecnica_item_sub (
    id_ficha_tecnica_item_sub  bigint PRIMARY KEY,
    id_ficha_tecnica_item      bigint      NOT NULL REFERENCES kavro_pcp.ficha_tecnica_item (id_ficha_tecnica_item) ON DELETE CASCADE,
    codigo_material            varchar(30) NOT NULL REFERENCES kavro_mat.material (codigo_material)
);

CREATE INDEX ficha_tecnica_item_sub_item_idx
    ON kavro_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item);

-------------------------------------------------------------------------------
-- Recipients and box numbering
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.recipiente_industrial (
    id_recipiente_industrial  bigint PRIMARY KEY,
    codigo                    integer      NOT NULL,
    descricao                 varchar(100) NOT NULL,
    -- empty weight, kg
    peso                      numeric(15,3) NOT NULL DEFAULT 0
        CONSTRAINT ck_recipiente_industrial_peso CHECK (peso >= 0),
    CONSTRAINT uk_recipiente_industrial_codigo UNIQUE (codigo)
);

CREATE TABLE kavro_pcp.parametro_numero_etiqueta (
    id_parametro_numero_etiqueta  bigint PRIMARY KEY,
    codigo_empresa                bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    -- numeric mask of a new box number ('0' always a digit, '#' only when
    -- significant); empty = eight digits
    formato_numero_caixa          varchar(30),
    -- 1 = the factory code (three digits) follows the box digits
    imprime_empresa               smallint NOT NULL DEFAULT 0,
    CONSTRAINT uk_parametro_numero_etiqueta_empresa UNIQUE (codigo_empresa)
);

-------------------------------------------------------------------------------
-- Warehouses, storage addresses, sales and livestock parameters
-------------------------------------------------------------------------------

CREATE TABLE kavro_mat.almoxarifado (
    codigo_almoxarifado  bigint PRIMARY KEY,
    codigo_empresa       bigint       NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    nome                 varchar(100) NOT NULL,
    -- 1 = returns warehouse: boxes there wait for quality control
    devolucao            smallint     NOT NULL DEFAULT 0
);

CREATE INDEX almoxarifado_empresa_idx
    ON kavro_mat.almoxarifado (codigo_empresa);

CREATE TABLE kavro_mat.endereco_almoxarifado (
    id_endereco_almoxarifado  bigint PRIMARY KEY,
    codigo_almoxarifado       bigint       NOT NULL REFERENCES kavro_mat.almoxarifado (codigo_almoxarifado),
    -- sort key of the address list
    busca                     varchar(50),
    descricao                 varchar(100) NOT NULL
);

CREATE INDEX endereco_almoxarifado_almoxarifado_idx
    ON kavro_mat.endereco_almoxarifado (codigo_almoxarifado, busca);

CREATE TABLE kavro_ven.parametros (
    codigo_empresa          bigint PRIMARY KEY REFERENCES kavro_fis.empresa (codigo_empresa),
    almoxarifado_devolucao  bigint REFERENCES kavro_mat.almoxarifado (codigo_almoxarifado)
);

CREATE TABLE kavro_pec.parametros (
    codigo_empresa  bigint PRIMARY KEY REFERENCES kavro_fis.empresa (codigo_empresa),
    -- 1 = the company is enabled for the European Union
    habilitado_ue   smallint NOT NULL DEFAULT 0
);

-------------------------------------------------------------------------------
-- Box-label layouts: where the fields sit in a code of a given length
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras  bigint PRIMARY KEY,
    -- number of characters of the codes this layout reads
    campo_chave                 integer NOT NULL,
    descricao                   varchar(100)
);

CREATE INDEX parametro_codigo_barras_chave_idx
    ON kavro_pcp.parametro_codigo_barras (campo_chave);

CREATE TABLE kavro_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras  bigint PRIMARY KEY,
    id_parametro_codigo_barras       bigint      NOT NULL
        REFERENCES kavro_pcp.parametro_codigo_barras (id_parametro_codigo_barras) ON DELETE CASCADE,
    -- field name: NUMERO_CAIXA, CODIGO_FABRICA, ...
    coluna_relacionada               varchar(50) NOT NULL,
    -- 1-based start and length of the field
    posicao                          integer     NOT NULL CONSTRAINT ck_item_parametro_codigo_barras_posicao CHECK (posicao >= 1),
    qtd_digitos                      integer     NOT NULL CONSTRAINT ck_item_parametro_codigo_barras_digitos CHECK (qtd_digitos >= 1)
);

CREATE INDEX item_parametro_codigo_barras_layout_idx
    ON kavro_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras);

-------------------------------------------------------------------------------
-- Destination markets and sale orders
-------------------------------------------------------------------------------

CREATE TABLE kavro_pec.destino_abate (
    id_destino_abate         bigint PRIMARY KEY,
    descricao                varchar(100) NOT NULL,
    sigla                    varchar(10),
    -- 'D' destination market, 'P' origin
    tipo_destino             char(1) NOT NULL DEFAULT 'D',
    mercado_interno          smallint NOT NULL DEFAULT 0,
    -- demands, each 1 = checked
    data_abate               smallint NOT NULL DEFAULT 0,
    ph                       smallint NOT NULL DEFAULT 0,
    tempo_maturacao          smallint NOT NULL DEFAULT 0,
    classificado_abate       smallint NOT NULL DEFAULT 0,
    imprime_etiqueta         smallint NOT NULL DEFAULT 0,
    layout_etiqueta          bigint REFERENCES kavro_ven.layout_exp (id_layout_exp),
    -- hours of maturation required
    quantidade_tempo         numeric(9,2),
    -- traceability model: 'S', 'B' or 'N'
    modelo_rastreabilidade   char(1),
    exigencia_cronologia     smallint NOT NULL DEFAULT 0,
    -- the age range in months (the first column keeps the suite's spelling)
    mes_minino_cronologia    integer,
    mes_maximo_cronologia    integer,
    minimo_ph                numeric(5,2),
    limite_ph                numeric(5,2),
    minimo_ph_maturado       numeric(5,2),
    limite_ph_maturado       numeric(5,2)
);

CREATE INDEX destino_abate_mercado_interno_idx
    ON kavro_pec.destino_abate (tipo_destino, mercado_interno);

CREATE TABLE kavro_ven.ordem_venda (
    id_ordem_venda    bigint PRIMARY KEY,
    codigo_empresa    bigint REFERENCES kavro_fis.empresa (codigo_empresa),
    id_destino_abate  bigint REFERENCES kavro_pec.destino_abate (id_destino_abate)
);

CREATE INDEX item_tabela_pcp_ordem_venda_idx
    ON kavro_pcp.item_tabela_pcp (id_ordem_venda);

-------------------------------------------------------------------------------
-- Entry lots (boxes) and quartering
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.lote_entrada (
    id_lote_entrada           bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_lote_entrada'),
    numero_caixa              varchar(30) NOT NULL,
    sequencial_produto        bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    peso                      numeric(15,3) NOT NULL DEFAULT 0,
    quantidade                numeric(15,3) NOT NULL DEFAULT 1,
    data_producao             timestamp(0),
    data_validade             timestamp(0),
    data_abate                timestamp(0),
    data_impressa             timestamp(0),
    data_etiqueta             timestamp(0),
    codigo_almoxarifado       bigint REFERENCES kavro_mat.almoxarifado (codigo_almoxarifado),
    id_endereco_almoxarifado  bigint REFERENCES kavro_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    id_item_tabela_pcp        bigint,
    id_item_recepcao_produto  bigint,
    -- traced reception item the box descends from
    id_rastreio_origem        bigint,
    id_tabela_pcp             bigint,
    id_linha_producao         bigint,
    id_parametro_lote         bigint,
    id_gancheira              bigint,
    id_pallet                 bigint,
    id_item_pedido_lote       bigint,
    tipo_movimento            bigint,
    especie_movimento         varchar(5),
    tipo_embalagem            smallint,
    tara_total                numeric(15,3),
    tara_embalagem            numeric(15,3),
    tara_caixa                numeric(15,3),
    codigo_sif                varchar(10),
    procedencia               bigint,
    origem                    varchar(5),
    nome_terminal             varchar(100),
    usuario_criacao           varchar(63),
    reimpressao               smallint NOT NULL DEFAULT 0,
    producao                  smallint NOT NULL DEFAULT 0,
    reprocessamento           smallint NOT NULL DEFAULT 0,
    quarteio                  smallint NOT NULL DEFAULT 0,
    desossa                   smallint NOT NULL DEFAULT 0,
    liberado                  smallint NOT NULL DEFAULT 1,
    bloqueado                 smallint,
    expedido                  smallint NOT NULL DEFAULT 0,
    cancelado                 smallint NOT NULL DEFAULT 0,
    data_cancelamento         timestamp(0),
    usuario_cancelamento      varchar(63),
    segunda_via               smallint NOT NULL DEFAULT 0,
    id_idioma                 bigint
);

CREATE INDEX lote_entrada_numero_caixa_idx
    ON kavro_pcp.lote_entrada (numero_caixa);
CREATE INDEX lote_entrada_gancheira_idx
    ON kavro_pcp.lote_entrada (id_gancheira) WHERE id_gancheira IS NOT NULL;
CREATE INDEX lote_entrada_pallet_idx
    ON kavro_pcp.lote_entrada (id_pallet) WHERE id_pallet IS NOT NULL;
CREATE INDEX lote_entrada_rastreio_idx
    ON kavro_pcp.lote_entrada (id_rastreio_origem, sequencial_produto) WHERE id_rastreio_origem IS NOT NULL;
CREATE INDEX lote_entrada_tabela_idx
    ON kavro_pcp.lote_entrada (id_tabela_pcp) WHERE id_tabela_pcp IS NOT NULL;

CREATE TABLE kavro_pcp.quarteio (
    id_quarteio               bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_quarteio'),
    codigo_almoxarifado       bigint,
    id_endereco_almoxarifado  bigint,
    sequencial_produto        bigint REFERENCES kavro_ven.produto (sequencial_produto),
    id_carcaca_pesagem        bigint,
    data_movimentacao         timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    peso                      numeric(15,3),
    tara                      numeric(15,3),
    usuario_criacao           varchar(63),
    id_linha_producao         bigint,
    -- 'Q' weighed at the quartering
    forma_pesagem             char(1),
    tipo_peca                 smallint,
    id_registro_abate         bigint,
    banda                     char(1),
    origem                    char(1),
    nome_terminal             varchar(100),
    id_tabela_pcp             bigint,
    id_lote_entrada           bigint REFERENCES kavro_pcp.lote_entrada (id_lote_entrada)
);

CREATE INDEX quarteio_lote_entrada_idx
    ON kavro_pcp.quarteio (id_lote_entrada);
CREATE INDEX quarteio_registro_abate_idx
    ON kavro_pcp.quarteio (id_registro_abate, banda);

-------------------------------------------------------------------------------
-- Printer graphics packages of the label layouts
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.pacote_grf (
    id_pacote_grf  bigint PRIMARY KEY,
    descricao      varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.arquivos_grf (
    id_arquivos_grf  bigint PRIMARY KEY,
    id_pacote_grf    bigint       NOT NULL REFERENCES kavro_pcp.pacote_grf (id_pacote_grf) ON DELETE CASCADE,
    nome_arquivo     varchar(100) NOT NULL,
    -- the file as the printer takes it (ZPL ~DG/~DY text)
    arquivo          text
);

CREATE INDEX arquivos_grf_pacote_idx
    ON kavro_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE kavro_ven.layout_exp_grf (
    id_layout_exp  bigint NOT NULL REFERENCES kavro_ven.layout_exp (id_layout_exp) ON DELETE CASCADE,
    id_pacote_grf  bigint NOT NULL REFERENCES kavro_pcp.pacote_grf (id_pacote_grf) ON DELETE CASCADE,
    CONSTRAINT pk_layout_exp_grf PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

CREATE INDEX layout_exp_grf_pacote_idx
    ON kavro_ven.layout_exp_grf (id_pacote_grf);

CREATE TABLE kavro_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao  bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_arquivos_grf_impressao'),
    id_arquivos_grf            bigint REFERENCES kavro_pcp.arquivos_grf (id_arquivos_grf) ON DELETE SET NULL,
    descricao_pacote           varchar(100),
    nome_arquivo               varchar(100),
    data_impressao             timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    usuario_impressao          varchar(63),
    estacao_trabalho           varchar(100),
    porta_impressao            varchar(100)
);
