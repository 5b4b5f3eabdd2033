-- Deboning production entry: production lines, production tables and their
-- orders, the history that says whether a table is running, the station's
-- scale parameters and the weighing rows.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Privileges reach kavro_user through the default privileges of 0001.
--
-- Conventions kept from the Oracle suite: ids are bigint chosen by whoever
-- writes the row (the suite's own cadastres, or a sequence where the station
-- writes), dates are timestamp(0), weights numeric(15,3), on/off flags are
-- smallint 0/1 (the programs compare them with "= 1").  Routines take their
-- ids as numeric because the station binds every id as a floating-point
-- number; they turn them into bigint before touching a table so that the
-- primary key indexes are used.

-------------------------------------------------------------------------------
-- Helper
-------------------------------------------------------------------------------

-- A numeric argument as a row id: null when it is null, fractional or out
-- of bigint range (such a value names no row).  Comparing a bigint column
-- with a numeric value would make PostgreSQL cast the column and skip its
-- index, hence this conversion in every routine below.
CREATE FUNCTION kavro.numero_para_id(p_valor numeric)
    RETURNS bigint
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN p_valor IS NULL
                 OR p_valor <> trunc(p_valor)
                 OR p_valor NOT BETWEEN -9223372036854775808 AND 9223372036854775807
               THEN NULL
               ELSE p_valor::bigint
           END
$$;

-------------------------------------------------------------------------------
-- Suite configuration read by the production entry
-------------------------------------------------------------------------------

-- versao_controle_estoque: 1 = stock by lots and families, 2 = stock by
-- production-order raw material (lines whose default entry is manual are
-- then not offered).  utiliza_rendimento: 1 = yield control, lots are
-- restricted to the order's family and tables show their situation.
ALTER TABLE kavro.config_kavro
    ADD COLUMN versao_controle_estoque smallint NOT NULL DEFAULT 1
        CONSTRAINT ck_config_kavro_versao_controle_estoque CHECK (versao_controle_estoque IN (1, 2)),
    ADD COLUMN utiliza_rendimento smallint NOT NULL DEFAULT 0
        CONSTRAINT ck_config_kavro_utiliza_rendimento CHECK (utiliza_rendimento IN (0, 1));

-------------------------------------------------------------------------------
-- Reference data shared with other modules
-------------------------------------------------------------------------------

CREATE TABLE kavro_mat.tipo_movimentacao (
    codigo_tipo_movimentacao  bigint PRIMARY KEY,
    descricao                 varchar(100) NOT NULL,
    -- kind of stock movement the type produces ('E' entry, 'S' exit, ...);
    -- copied into especie_movimento of the boxes it creates
    especie_relacionada       varchar(5)
);

CREATE TABLE kavro_ven.produto (
    sequencial_produto             bigint PRIMARY KEY,
    -- The stations type, sort and bind product codes as numbers, so a code
    -- made of anything but digits would break them.
    codigo_produto                 varchar(20) NOT NULL
        CONSTRAINT ck_produto_codigo_numerico CHECK (codigo_produto ~ '^[0-9]+$'),
    descricao                      varchar(200) NOT NULL,
    codigo_material                varchar(30),
    sequencial_linha               bigint,
    -- reference (average) weight of one unit, kg: base of the weight limits
    peso_bruto                     numeric(15,3),
    forma_movimentacao             char(1),
    tipo_classificacao             varchar(10),
    tara_gancheira                 numeric(15,3),
    tara_balancim                  numeric(15,3),
    utiliza_recipiente_industrial  smallint NOT NULL DEFAULT 0,
    tara_vara                      numeric(15,3),
    CONSTRAINT uk_produto_codigo UNIQUE (codigo_produto)
);

CREATE TABLE kavro_pcp.procedencia (
    id_procedencia  bigint PRIMARY KEY,
    descricao       varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.familia (
    id_familia  bigint PRIMARY KEY,
    descricao   varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.parametro_lote (
    id_parametro_lote  bigint PRIMARY KEY,
    codigo_empresa     bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    numero_lote        bigint NOT NULL,
    descricao          varchar(100),
    origem             char(1),
    operacao           char(1),
    CONSTRAINT uk_parametro_lote_numero UNIQUE (codigo_empresa, numero_lote)
);

CREATE TABLE kavro_pec.lote_abate (
    id_lote_abate     bigint PRIMARY KEY,
    codigo_empresa    bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    numero_lote       bigint NOT NULL,
    sequencia         integer,
    data_abate        timestamp(0),
    id_destino_abate  bigint
);

-------------------------------------------------------------------------------
-- Company production parameters
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.parametros (
    id_parametros                   bigint PRIMARY KEY,
    codigo_empresa                  bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    -- 1 = an order is weighed only at the stations it is assigned to
    -- (ordem_producao_terminal); 0 = at any station.  Other values list
    -- nothing, which is how the station has always read it.
    controla_producao_terminal      smallint NOT NULL DEFAULT 0,
    reclas_produtos_entr_desossa    smallint NOT NULL DEFAULT 0,
    localiza_materia_prima_desossa  smallint NOT NULL DEFAULT 0,
    utiliza_controle_paradas        smallint NOT NULL DEFAULT 0,
    -- 1 = weighings belong to the user's production place (local_producao_usuario)
    producao_por_local              smallint NOT NULL DEFAULT 0,
    tempo_ocioso_ctrl_paradas       integer,
    exige_produto_materia_prima_op  smallint,
    utiliza_controle_producao       smallint,
    -- start of the production day, 'HH24:MI'
    hora_inicio_dia                 varchar(5)
        CONSTRAINT ck_parametros_hora_inicio_dia CHECK (hora_inicio_dia ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$'),
    -- percentages of the product's reference weight
    limite_peso_minimo              numeric(7,3),
    limite_peso_maximo              numeric(7,3),
    pecas_maxima_gancheira          integer,
    tipo_mov_quarteio_entrada       bigint REFERENCES kavro_mat.tipo_movimentacao (codigo_tipo_movimentacao),
    utiliza_quebra_frio_desossa     smallint,
    data_abate_mercado_destino      smallint,
    -- fixed tares of the company (kg) and whether they are in force
    tara_fixa_desossa               smallint,
    tara_carretilha                 numeric(15,3),
    tara_gancheira                  numeric(15,3),
    CONSTRAINT uk_parametros_empresa UNIQUE (codigo_empresa)
);

-- Production places of a company and the place each user works at.
CREATE TABLE kavro_pcp.local_producao (
    id_local_producao  bigint PRIMARY KEY,
    id_parametros      bigint NOT NULL REFERENCES kavro_pcp.parametros (id_parametros),
    descricao          varchar(100) NOT NULL,
    CONSTRAINT uk_local_producao_parametros UNIQUE (id_local_producao, id_parametros)
);

CREATE TABLE kavro_pcp.local_producao_usuario (
    id_parametros      bigint NOT NULL,
    id_local_producao  bigint NOT NULL,
    -- login name (session_user), lower case as PostgreSQL folds it
    usuario            name   NOT NULL
        CONSTRAINT ck_local_producao_usuario_minusculo CHECK (usuario = lower(btrim(usuario))),
    -- one place per user and company: the station takes "the" place
    CONSTRAINT pk_local_producao_usuario PRIMARY KEY (id_parametros, usuario),
    -- the place must belong to the same company parameters
    CONSTRAINT fk_local_producao_usuario_local FOREIGN KEY (id_local_producao, id_parametros)
        REFERENCES kavro_pcp.local_producao (id_local_producao, id_parametros) ON DELETE CASCADE
);

CREATE INDEX local_producao_usuario_local_idx
    ON kavro_pcp.local_producao_usuario (id_local_producao, id_parametros);

-------------------------------------------------------------------------------
-- Production lines
-------------------------------------------------------------------------------

CREATE TABLE kavro_pcp.linha_producao (
    id_linha_producao               bigint PRIMARY KEY,
    codigo_empresa                  bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    descricao                       varchar(100) NOT NULL,
    -- 'D' deboning, 'T' hanging-rail (tendal) reprocessing, 'I' industrialised
    -- products, 'M' offal and other manual lines
    tipo_processo                   char(1) NOT NULL
        CONSTRAINT ck_linha_producao_tipo_processo CHECK (tipo_processo IN ('D', 'T', 'I', 'M')),
    ativa                           smallint NOT NULL DEFAULT 1
        CONSTRAINT ck_linha_producao_ativa CHECK (ativa IN (0, 1)),
    codigo_almoxarifado_producao    bigint,
    id_endereco_almoxarifado        bigint,
    -- default entry mode of the weighing screen: 'B' scale, 'M' manual,
    -- 'L' label reader, 'A' reader and scale; null counts as 'B'
    forma_entrada_padrao            char(1),
    codigo_fabrica                  varchar(20),
    utiliza_retorno_materia_prima   smallint NOT NULL DEFAULT 0,
    -- movement type of the boxes a raw-material return creates
    tp_mov_entrada_retorno_des      bigint REFERENCES kavro_mat.tipo_movimentacao (codigo_tipo_movimentacao),
    possui_etapas_producao          smallint NOT NULL DEFAULT 0,
    localiza_op_said_prod_codbarra  smallint NOT NULL DEFAULT 0,
    id_layout_etq_entrada_desossa   bigint REFERENCES kavro_ven.layout_exp (id_layout_exp),
    gera_materia_prima_produto      smallint NOT NULL DEFAULT 0,
    exibir_qntd_prog_ent_prod       smallint NOT NULL DEFAULT 0,
    permitir_subst_mp_ent_prod      smallint NOT NULL DEFAULT 0,
    bloqueia_materia_prima_vencida  smallint NOT NULL DEFAULT 0,
    -- shift the line is working now (null = the line does not work in
    -- shifts); see pkg_linha_producao__visualizaopturno
    turno_atual                     smallint
);

CREATE INDEX linha_producao_empresa_idx
    ON kavro_pcp.linha_producao (codigo_empresa, tipo_processo);

-- Lines each database user may work on.
CREATE TABLE kavro_pcp.usuario_linha_producao (
    id_linha_producao  bigint NOT NULL REFERENCES kavro_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
    -- login name (session_user, not current_user: after SET ROLE kavro_user
    -- the current user is the application role), lower case
    usuario            name   NOT NULL
        CONSTRAINT ck_usuario_linha_producao_minusculo CHECK (usuario = lower(btrim(usuario))),
    CONSTRAINT pk_usuario_linha_producao PRIMARY KEY (id_linha_producao, usuario)
);

CREATE INDEX usuario_linha_producao_usuario_idx
    ON kavro_pcp.usuario_linha_producao (usuario);

-- Production stages.  A line with possui_etapas_producao = 1 lists its
-- processes in sequence and each order names the stage it belongs to.
CREATE TABLE kavro_pcp.processo (
    id_processo  bigint PRIMARY KEY,
    descricao    varchar(100) NOT NULL
);

CREATE TABLE kavro_pcp.linha_producao_processo (
    id_linha_producao_processo  bigint PRIMARY KEY,
    id_linha_producao           bigint NOT NULL REFERENCES kavro_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE,
    id_processo                 bigint NOT NULL REFERENCES kavro_pcp.processo (id_processo),
    sequencia                   integer NOT NULL,
    -- how the stage's entry and exit are weighed: 'A' automatic, 'M' manual
    pesagem_entrada             char(1) NOT NULL DEFAULT 'M'
        CONSTRAINT ck_linha_producao_processo_entrada CHECK (pesagem_entrada IN ('A', 'M')),
    pesagem_saida               char(1) NOT NULL DEFAULT 'M'
        CONSTRAINT ck_linha_producao_processo_saida CHECK (pesagem_saida IN ('A', 'M')),
    agrupar                     smallint NOT NULL DEFAULT 0,
    imprimir_etiqueta           smallint NOT NULL DEFAULT 0,
    CONSTRAINT uk_linha_producao_processo UNIQUE (id_linha_producao, id_processo),
    CONSTRAINT uk_linha_producao_processo_sequencia UNIQUE (id_linha_producao, sequencia)
);

CREATE INDEX linha_producao_processo_processo_idx
    ON kavro_pcp.linha_producao_processo (id_processo);

-------------------------------------------------------------------------------
-- Station scale parameters
-------------------------------------------------------------------------------
-- One station row per company and station name, with its scales as items.
-- Where an item column is null the station's column of the same name holds
-- (serial framing, weight layout), so both carry those columns.

CREATE TABLE kavro_pcp.balanca (
    id_balanca                  bigint PRIMARY KEY,
    nome_modelo_balanca         varchar(50) NOT NULL,
    forma_envio_peso            smallint,
    posicao_inicio_seq_pesagem  smallint,
    tamanho_seq_pesagem         smallint
);

CREATE SEQUENCE kavro_pcp.sq_parametro_balanca START 1;
CREATE SEQUENCE kavro_pcp.sq_parametro_balanca_item START 1;

CREATE TABLE kavro_pcp.parametro_balanca (
    id_parametro_balanca            bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_parametro_balanca'),
    codigo_empresa                  bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    -- the station name as the station computes it: upper case
    estacao                         varchar(100) NOT NULL
        CONSTRAINT ck_parametro_balanca_estacao_maiuscula CHECK (estacao = upper(estacao) AND estacao <> ''),
    nome_alias                      varchar(100),
    -- scale model name, used when no item names a model
    balanca                         varchar(50),
    porta                           varchar(100),
    -- character codes that frame a scale message (0 = none)
    inicio_string                   smallint,
    fim_string                      smallint,
    -- 1-based start and length of the weight field, position and value of
    -- the stability character, implied decimals of the weight field
    posicoes_peso                   smallint,
    tamanho_string                  smallint,
    posicoes_estab                  smallint,
    caracter_estab                  varchar(5),
    caracter_zerada                 varchar(5),
    numero_decimais                 smallint,
    casas_decimais_arredonda_peso   smallint,
    mascara_string_peso             varchar(50),
    armazena_buffer                 smallint,
    bits_segundos                   integer,
    bits_dados                      smallint,
    bits_parada                     numeric(2,1),
    paridade                        varchar(10),
    controle_fluxo                  varchar(10),
    intervalo_peso                  integer,
    sleep                           integer,
    quantidade_verificacao_peso     smallint,
    variacao_verificacao_peso       numeric(15,3),
    utiliza_estabilizacao_balanca   smallint,
    utiliza_estabilizacao_balancao  smallint,
    -- barcode reader: 'S' serial, 'L' keyboard wedge
    porta_leitor                    varchar(100),
    tipo_leitor                     char(1),
    string_inicio_leitor            varchar(10),
    string_fim_leitor               varchar(10),
    bits_segundos_leitor            integer,
    bits_dados_leitor               smallint,
    bits_parada_leitor              numeric(2,1),
    paridade_leitor                 varchar(10),
    controle_fluxo_leitor           varchar(10),
    enviar_feedback_leitor_serial   smallint,
    porta_impressora_1              varchar(100),
    porta_impressora_2              varchar(100),
    -- label printer resolution: '1' 203 dpi, '2' 300 dpi, '3' 600 dpi
    resolucao_impressora_zebra      char(1),
    usa_spool_impressao_etiqueta    smallint,
    -- non-zero: the station opens no serial port at all
    terminal_sem_porta_serial       smallint NOT NULL DEFAULT 0,
    utiliza_rfid                    smallint,
    trocar_prod_balanca_zerada      smallint,
    terminal_dif                    smallint,
    CONSTRAINT uk_parametro_balanca_estacao UNIQUE (codigo_empresa, estacao)
);

CREATE TABLE kavro_pcp.parametro_balanca_item (
    id_parametro_balanca_item      bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_parametro_balanca_item'),
    id_parametro_balanca           bigint NOT NULL REFERENCES kavro_pcp.parametro_balanca (id_parametro_balanca) ON DELETE CASCADE,
    id_balanca                     bigint REFERENCES kavro_pcp.balanca (id_balanca),
    descricao_balanca              varchar(100),
    -- reading routine: 'G' configurable parser, anything else the fixed
    -- per-model parser
    rotina                         char(1),
    -- 1 (or null) = the station's default scale
    padrao                         smallint,
    -- 'S' serial port, 'I' TCP
    comunicacao                    char(1) NOT NULL DEFAULT 'S'
        CONSTRAINT ck_parametro_balanca_item_comunicacao CHECK (comunicacao IN ('S', 'I')),
    porta                          varchar(100),
    ip                             varchar(100),
    ip_porta                       integer,
    detectar_porta_serial          smallint,
    tamanho_buffer                 integer,
    comando_leitura_balanca        smallint,
    -- 1 = request-reply scale
    protocolo_captura_peso         smallint,
    forma_envio_peso               smallint,
    posicao_inicio_seq_pesagem     smallint,
    tamanho_seq_pesagem            smallint,
    inicio_string                  smallint,
    fim_string                     smallint,
    posicoes_peso                  smallint,
    tamanho_string                 smallint,
    posicoes_estab                 smallint,
    caracter_estab                 varchar(5),
    caracter_zerada                varchar(5),
    numero_decimais                smallint,
    casas_decimais_arredonda_peso  smallint,
    mascara_string_peso            varchar(50),
    armazena_buffer                smallint,
    bits_segundos                  integer,
    bits_dados                     smallint,
    bits_parada                    numeric(2,1),
    paridade                       varchar(10),
    controle_fluxo                 varchar(10),
    intervalo_peso                 integer,
    sleep                          integer,
    quantidade_verificacao_peso    smallint,
    variacao_verificacao_peso      numeric(15,3),
    utiliza_estabilizacao_balanca  smallint
);

CREATE INDEX parametro_balanca_item_estacao_idx
    ON kavro_pcp.parametro_balanca_item (id_parametro_balanca);
CREATE INDEX parametro_balanca_item_balanca_idx
    ON kavro_pcp.parametro_balanca_item (id_balanca);
-- A station has at most one default scale; the list and the weighing
-- screen join the default item and would otherwise see the station twice.
CREATE UNIQUE INDEX parametro_balanca_item_padrao_uk
    ON kavro_pcp.parametro_balanca_item (id_parametro_balanca)
    WHERE padrao = 1;

-------------------------------------------------------------------------------
-- Production tables and orders
-------------------------------------------------------------------------------

-- A production table (the "O.P." the plant programs for a line and a day)
-- groups the orders, one per product to make.
CREATE TABLE kavro_pcp.tabela_pcp (
    id_tabela_pcp      bigint PRIMARY KEY,
    id_linha_producao  bigint NOT NULL REFERENCES kavro_pcp.linha_producao (id_linha_producao),
    descricao          varchar(200) NOT NULL,
    -- programmed day; the stations compare it with a date, so it carries no time
    data_programacao   timestamp(0) NOT NULL
        CONSTRAINT ck_tabela_pcp_data_programacao_dia CHECK (data_programacao = date_trunc('day', data_programacao)),
    -- 'R' reprocessing; the tendal lines take only those
    operacao           char(1) NOT NULL DEFAULT 'N',
    -- where the raw material comes from: 'P' programmed deboning, 'I'
    -- industrialisation, 'T' tendal
    origem             char(1) NOT NULL DEFAULT 'P',
    id_familia         bigint REFERENCES kavro_pcp.familia (id_familia),
    prioridade         integer,
    -- plan state kept by the planning module: 'A' open, 'C' concluded.
    -- Whether production is running is the history's business, not this.
    situacao           char(1) NOT NULL DEFAULT 'A'
        CONSTRAINT ck_tabela_pcp_situacao CHECK (situacao IN ('A', 'C')),
    data_encerramento  timestamp(0),
    -- shift the table was programmed for (null = any shift)
    turno              smallint
);

CREATE INDEX tabela_pcp_linha_data_idx
    ON kavro_pcp.tabela_pcp (id_linha_producao, data_programacao);
-- The list filters the day and the line through two aliases of this table,
-- so the day alone must find its rows quickly too.
CREATE INDEX tabela_pcp_data_idx
    ON kavro_pcp.tabela_pcp (data_programacao);
CREATE INDEX tabela_pcp_familia_idx
    ON kavro_pcp.tabela_pcp (id_familia);

CREATE TABLE kavro_pcp.item_tabela_pcp (
    id_item_tabela_pcp  bigint PRIMARY KEY,
    id_tabela_pcp       bigint NOT NULL REFERENCES kavro_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE,
    sequencial_produto  bigint REFERENCES kavro_ven.produto (sequencial_produto),
    quantidade          numeric(15,3),
    -- sales order the item is produced for (export orders); null = stock
    id_ordem_venda      bigint
);

CREATE INDEX item_tabela_pcp_tabela_idx
    ON kavro_pcp.item_tabela_pcp (id_tabela_pcp);
CREATE INDEX item_tabela_pcp_produto_idx
    ON kavro_pcp.item_tabela_pcp (sequencial_produto);

CREATE TABLE kavro_pcp.ordem_producao (
    id_ordem_producao           bigint PRIMARY KEY,
    id_tabela_pcp               bigint NOT NULL REFERENCES kavro_pcp.tabela_pcp (id_tabela_pcp),
    codigo_empresa              bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    -- the list joins the origin; an order without one would never be shown
    id_procedencia              bigint NOT NULL REFERENCES kavro_pcp.procedencia (id_procedencia),
    sequencial_produto          bigint REFERENCES kavro_ven.produto (sequencial_produto),
    id_processo                 bigint REFERENCES kavro_pcp.processo (id_processo),
    id_parametro_lote           bigint REFERENCES kavro_pcp.parametro_lote (id_parametro_lote),
    -- slaughter lot whose carcasses feed the order (labels must match it)
    id_lote_abate               bigint REFERENCES kavro_pec.lote_abate (id_lote_abate),
    data                        timestamp(0) NOT NULL,
    data_abate                  timestamp(0),
    -- programmed quantity in codigo_unidade_medida
    quantidade                  numeric(15,3) NOT NULL DEFAULT 0,
    codigo_unidade_medida       varchar(6),
    -- 'P' pending, 'A' closed
    situacao                    char(1) NOT NULL DEFAULT 'P'
        CONSTRAINT ck_ordem_producao_situacao CHECK (situacao IN ('P', 'A')),
    placa                       varchar(10),
    observacao_ordem_producao   varchar(2000),
    numero_certificado          varchar(30),
    sif                         varchar(10),
    id_recepcao_produto         bigint,
    id_recepcao_item_rastreado  bigint,
    ignora_leitura_etiqueta     smallint,
    ignora_pesagem_conferencia  smallint,
    sobra                       smallint
);

CREATE INDEX ordem_producao_tabela_idx
    ON kavro_pcp.ordem_producao (id_tabela_pcp);
CREATE INDEX ordem_producao_produto_data_idx
    ON kavro_pcp.ordem_producao (sequencial_produto, data);
CREATE INDEX ordem_producao_procedencia_idx
    ON kavro_pcp.ordem_producao (id_procedencia);
CREATE INDEX ordem_producao_lote_abate_idx
    ON kavro_pcp.ordem_producao (id_lote_abate);

-- Stations an order may be weighed at, when the company controls
-- production per terminal.
CREATE TABLE kavro_pcp.ordem_producao_terminal (
    id_ordem_producao     bigint NOT NULL REFERENCES kavro_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE,
    id_parametro_balanca  bigint NOT NULL REFERENCES kavro_pcp.parametro_balanca (id_parametro_balanca) ON DELETE CASCADE,
    CONSTRAINT pk_ordem_producao_terminal PRIMARY KEY (id_ordem_producao, id_parametro_balanca)
);

CREATE INDEX ordem_producao_terminal_estacao_idx
    ON kavro_pcp.ordem_producao_terminal (id_parametro_balanca);

-------------------------------------------------------------------------------
-- Production history of a table
-------------------------------------------------------------------------------
-- Each row is a period during which the table stood in one situation; the
-- row without data_fim is the current one, and there is at most one.  A
-- table without rows has not been started ("Programada").
--
--   A  ativa          entry and exit of production open
--   E  entrada        only the production entry open (exit deactivated)
--   S  saida          only the production exit open (entry deactivated)
--   D  desativada     entry and exit deactivated
--   F  finalizada     production finished; stays the current row
--
-- The production entry weighs only while the current letter is 'A' or 'E'.
-- Every change closes the current row at the moment the new row begins, so
-- the rows of a table tile its time from the first start on.

CREATE SEQUENCE kavro_pcp.sq_historico_horas_tabela_pcp START 1;

CREATE TABLE kavro_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp  bigint PRIMARY KEY DEFAULT nextval('kavro_pcp.sq_historico_horas_tabela_pcp'),
    id_tabela_pcp                  bigint NOT NULL REFERENCES kavro_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE,
    situacao                       char(1) NOT NULL
        CONSTRAINT ck_historico_horas_tabela_pcp_situacao CHECK (situacao IN ('A', 'E', 'S', 'D', 'F')),
    data_inicio                    timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    data_fim                       timestamp(0),
    motivo                         varchar(200),
    usuario                        name NOT NULL DEFAULT session_user,
    CONSTRAINT ck_historico_horas_tabela_pcp_periodo CHECK (data_fim IS NULL OR data_fim >= data_inicio)
);

CREATE INDEX historico_horas_tabela_pcp_tabela_idx
    ON kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio DESC, id_historico_horas_tabela_pcp DESC);
-- At most one current row per table; also serves "which tables are running".
CREATE UNIQUE INDEX historico_horas_tabela_pcp_aberto_uk
    ON kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp)
    WHERE data_fim IS NULL;

-------------------------------------------------------------------------------
-- Weighings
-------------------------------------------------------------------------------

CREATE TABLE kavro_pec.pesagem_desossa (
    id_pesagem_desossa         bigint PRIMARY KEY DEFAULT nextval('kavro_pec.sq_pesagem_desossa'),
    id_ordem_producao          bigint NOT NULL REFERENCES kavro_pcp.ordem_producao (id_ordem_producao),
    -- running number of the weighing within its order.  Not unique: every
    -- station computes it as the order's largest number + 1, and two
    -- stations weighing the same order at the same instant must both record.
    numero                     integer NOT NULL,
    -- net weight, kg
    peso                       numeric(15,3) NOT NULL,
    sequencial_produto         bigint REFERENCES kavro_ven.produto (sequencial_produto),
    id_parametro_lote          bigint REFERENCES kavro_pcp.parametro_lote (id_parametro_lote),
    -- production place the weighing belongs to (null when the company does
    -- not produce per place)
    id_local_producao          bigint REFERENCES kavro_pcp.local_producao (id_local_producao),
    -- entry mode: 'B' scale, 'M' manual, 'L' label reader, 'A' reader and scale
    forma_entrada              char(1) NOT NULL DEFAULT 'B'
        CONSTRAINT ck_pesagem_desossa_forma_entrada CHECK (forma_entrada IN ('B', 'M', 'L', 'A')),
    data_movimento             timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    nome_terminal              varchar(100),
    usuario                    varchar(63),
    id_qualidade_carcaca       bigint,
    id_tipificacao_gado        bigint,
    id_especie_gado            bigint,
    id_lote_entrada            bigint,
    id_endereco_almoxarifado   bigint,
    id_registro_abate          bigint,
    id_quarteio                bigint,
    etiqueta_rastreabilidade   varchar(100),
    banda                      char(1),
    tara_gancheira             numeric(15,3) NOT NULL DEFAULT 0,
    tara_carretilha            numeric(15,3) NOT NULL DEFAULT 0,
    tara_gancheira_produto     numeric(15,3) NOT NULL DEFAULT 0,
    tara_carretilha_produto    numeric(15,3) NOT NULL DEFAULT 0,
    id_recipiente_industrial   bigint,
    peso_recipiente            numeric(15,3),
    qtde_vara                  integer,
    tara_total_vara            numeric(15,3),
    tara_balancim              numeric(15,3),
    sq_conta_corrente_entrada  bigint,
    sq_conta_corrente_saida    bigint
);

-- The list totals each order's weighings and the weighing screen asks for
-- the order's largest number: both walk this index.
CREATE INDEX pesagem_desossa_ordem_idx
    ON kavro_pec.pesagem_desossa (id_ordem_producao, numero);
CREATE INDEX pesagem_desossa_lote_entrada_idx
    ON kavro_pec.pesagem_desossa (id_lote_entrada);
CREATE INDEX pesagem_desossa_etiqueta_idx
    ON kavro_pec.pesagem_desossa (etiqueta_rastreabilidade);
CREATE INDEX pesagem_desossa_terminal_idx
    ON kavro_pec.pesagem_desossa (nome_terminal, data_movimento);
CREATE INDEX pesagem_desossa_produto_idx
    ON kavro_pec.pesagem_desossa (sequencial_produto, data_movimento);

-- Releases and manual closings at the weighing station.  Order-level
-- entries carry id_pesagem_desossa 0, so that column references nothing.
CREATE TABLE kavro_pec.pesagem_desossa_log (
    id_pesagem_desossa_log  bigint PRIMARY KEY DEFAULT nextval('kavro_pec.sq_pesagem_desossa_log'),
    id_pesagem_desossa      bigint NOT NULL DEFAULT 0,
    data                    timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    username                varchar(63) NOT NULL,
    descricao               varchar(4000),
    -- 1 = a supervisor released the weighing, 0 = plain record
    liberacao               smallint NOT NULL DEFAULT 0,
    id_ordem_producao       bigint REFERENCES kavro_pcp.ordem_producao (id_ordem_producao)
);

CREATE INDEX pesagem_desossa_log_ordem_idx
    ON kavro_pec.pesagem_desossa_log (id_ordem_producao);

-------------------------------------------------------------------------------
-- pkg_historico_horas_tabela_pcp
-------------------------------------------------------------------------------

-- Letter of the table's current history row: the open one, or failing that
-- (history written by hand without leaving a row open) the latest.  Null
-- when the table has no history or does not exist.
CREATE FUNCTION kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp numeric)
    RETURNS text
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT h.situacao::text
      FROM kavro_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = kavro.numero_para_id(p_id_tabela_pcp)
     ORDER BY (h.data_fim IS NULL) DESC, h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
     LIMIT 1
$$;

-- Situation of a production table as people call it:
--   no history                  'Programada'
--   current letter 'F'          'Finalizada'
--   any other current letter    'Iniciada'  (also when deactivated: the
--                               stations tell that apart by the letter)
-- Null for an unknown table.
CREATE FUNCTION kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(p_id_tabela_pcp numeric)
    RETURNS text
    LANGUAGE plpgsql
    STABLE
    PARALLEL SAFE
AS $$
DECLARE
    v_id    bigint := kavro.numero_para_id(p_id_tabela_pcp);
    v_letra text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM kavro_pcp.tabela_pcp t WHERE t.id_tabela_pcp = v_id) THEN
        RETURN NULL;
    END IF;

    v_letra := kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(v_id);

    RETURN CASE
               WHEN v_letra IS NULL THEN 'Programada'
               WHEN v_letra = 'F'   THEN 'Finalizada'
               ELSE 'Iniciada'
           END;
END
$$;

-- Locks the table row so that two stations changing the same table's
-- situation take turns, and returns its plan state.  Raises when the table
-- does not exist.
CREATE FUNCTION kavro_pcp.pkg_historico_horas_tabela_pcp__trava_tabela(p_id_tabela_pcp numeric)
    RETURNS char
    LANGUAGE plpgsql
AS $$
DECLARE
    v_situacao char(1);
BEGIN
    SELECT t.situacao INTO v_situacao
      FROM kavro_pcp.tabela_pcp t
     WHERE t.id_tabela_pcp = kavro.numero_para_id(p_id_tabela_pcp)
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de Produção % não encontrada.', coalesce(p_id_tabela_pcp::text, '(nula)')
              USING ERRCODE = 'P0002';
    END IF;
    RETURN v_situacao;
END
$$;

-- Closes the current row (if any) and opens one with the new letter, both
-- at the same instant.
CREATE PROCEDURE kavro_pcp.pkg_historico_horas_tabela_pcp__muda_situacao(
    p_id_tabela_pcp numeric, p_situacao text, p_motivo text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_id    bigint := kavro.numero_para_id(p_id_tabela_pcp);
    v_agora timestamp(0) := localtimestamp(0);
BEGIN
    -- A current row that started later than now (clock moved back, or rows
    -- written ahead) still has to end before the new one starts.
    UPDATE kavro_pcp.historico_horas_tabela_pcp h
       SET data_fim = greatest(v_agora, h.data_inicio)
     WHERE h.id_tabela_pcp = v_id
       AND h.data_fim IS NULL
    RETURNING h.data_fim INTO v_agora;

    INSERT INTO kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, motivo)
    VALUES (v_id, p_situacao, coalesce(v_agora, localtimestamp(0)), p_motivo);
END
$$;

-- Starts production of a programmed table (no history yet): letter 'A'.
CREATE PROCEDURE kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(p_id_tabela_pcp numeric)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_plano char(1) := kavro_pcp.pkg_historico_horas_tabela_pcp__trava_tabela(p_id_tabela_pcp);
    v_letra text    := kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp);
BEGIN
    IF v_plano = 'C' THEN
        RAISE EXCEPTION 'A Ordem de Produção % está concluída e não pode ser iniciada.', p_id_tabela_pcp;
    END IF;
    IF v_letra = 'F' THEN
        RAISE EXCEPTION 'A Ordem de Produção % já foi finalizada.', p_id_tabela_pcp;
    END IF;
    IF v_letra IS NOT NULL THEN
        RAISE EXCEPTION 'A Ordem de Produção % já foi iniciada.', p_id_tabela_pcp;
    END IF;

    CALL kavro_pcp.pkg_historico_horas_tabela_pcp__muda_situacao(p_id_tabela_pcp, 'A', NULL);
END
$$;

-- Activates or deactivates one side of a started table's production.
--   p_tipo 'E'  deactivate the production entry:  A -> S,  E -> D
--   p_tipo 'S'  deactivate the production exit:   A -> E,  S -> D
--   p_tipo 'A'  reactivate entry and exit:         E, S, D -> A
-- p_motivo is kept on the new history row.  A change that does not apply
-- (side already off, table not started, finished, concluded) raises and
-- writes nothing: a second station pressing the same button must learn
-- that someone was quicker rather than flip the table back.
CREATE PROCEDURE kavro_pcp.pkg_historico_horas_tabela_pcp__ativa_desativa(
    p_id_tabela_pcp numeric, p_motivo text, p_tipo text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_tipo  text := upper(btrim(p_tipo));
    v_plano char(1);
    v_letra text;
    v_nova  text;
BEGIN
    IF v_tipo IS NULL OR v_tipo NOT IN ('A', 'E', 'S') THEN
        RAISE EXCEPTION 'Tipo de ativação inválido: %. Informe A (ativar), E (desativar entrada) ou S (desativar saída).',
              coalesce(p_tipo, '(nulo)')
              USING ERRCODE = '22023';
    END IF;

    v_plano := kavro_pcp.pkg_historico_horas_tabela_pcp__trava_tabela(p_id_tabela_pcp);
    v_letra := kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp);

    IF v_letra IS NULL THEN
        RAISE EXCEPTION 'A Ordem de Produção % não foi iniciada.', p_id_tabela_pcp;
    END IF;
    IF v_letra = 'F' THEN
        RAISE EXCEPTION 'A Ordem de Produção % já foi finalizada.', p_id_tabela_pcp;
    END IF;

    IF v_tipo = 'E' THEN
        v_nova := CASE v_letra WHEN 'A' THEN 'S' WHEN 'E' THEN 'D' END;
        IF v_nova IS NULL THEN
            RAISE EXCEPTION 'A entrada da produção da Ordem de Produção % já está desativada.', p_id_tabela_pcp;
        END IF;
    ELSIF v_tipo = 'S' THEN
        v_nova := CASE v_letra WHEN 'A' THEN 'E' WHEN 'S' THEN 'D' END;
        IF v_nova IS NULL THEN
            RAISE EXCEPTION 'A saída da produção da Ordem de Produção % já está desativada.', p_id_tabela_pcp;
        END IF;
    ELSE
        IF v_plano = 'C' THEN
            RAISE EXCEPTION 'A Ordem de Produção % está concluída e não pode ser ativada.', p_id_tabela_pcp;
        END IF;
        IF v_letra = 'A' THEN
            RAISE EXCEPTION 'A Ordem de Produção % já está ativa.', p_id_tabela_pcp;
        END IF;
        v_nova := 'A';
    END IF;

    CALL kavro_pcp.pkg_historico_horas_tabela_pcp__muda_situacao(p_id_tabela_pcp, v_nova, p_motivo);
END
$$;

-- Finishes production of a started table: letter 'F', "Finalizada".
CREATE PROCEDURE kavro_pcp.pkg_historico_horas_tabela_pcp__finaliza(p_id_tabela_pcp numeric, p_motivo text DEFAULT NULL)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_plano char(1) := kavro_pcp.pkg_historico_horas_tabela_pcp__trava_tabela(p_id_tabela_pcp);
    v_letra text    := kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp);
BEGIN
    IF v_letra IS NULL THEN
        RAISE EXCEPTION 'A Ordem de Produção % não foi iniciada.', p_id_tabela_pcp;
    END IF;
    IF v_letra = 'F' THEN
        RAISE EXCEPTION 'A Ordem de Produção % já foi finalizada.', p_id_tabela_pcp;
    END IF;

    CALL kavro_pcp.pkg_historico_horas_tabela_pcp__muda_situacao(p_id_tabela_pcp, 'F', p_motivo);
END
$$;

-------------------------------------------------------------------------------
-- pkg_linha_producao
-------------------------------------------------------------------------------

-- Whether a table's orders are shown on a line in the shift the line is
-- working now: 0 only when the table was programmed for a shift
-- (tabela_pcp.turno) and the line is working another one
-- (linha_producao.turno_atual); 1 otherwise, also for unknown ids, since
-- then there is no shift to restrict by.  p_tipo names the calling program
-- ('M' production movement screens); every caller shares the same rule.
CREATE FUNCTION kavro_pcp.pkg_linha_producao__visualizaopturno(
    p_id_tabela_pcp numeric, p_id_linha numeric, p_tipo text)
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN EXISTS (SELECT 1
                              FROM kavro_pcp.tabela_pcp t,
                                   kavro_pcp.linha_producao l
                             WHERE t.id_tabela_pcp = kavro.numero_para_id(p_id_tabela_pcp)
                               AND l.id_linha_producao = kavro.numero_para_id(p_id_linha)
                               AND t.turno IS NOT NULL
                               AND l.turno_atual IS NOT NULL
                               AND t.turno <> l.turno_atual)
               THEN 0
               ELSE 1
           END::numeric
$$;

