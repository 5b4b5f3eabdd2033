-- Recording of a deboning weighing: the stock ledger, the packaging tares,
-- the automatic quartering rules, the receptions an order may draw from,
-- the by-product ("capote") rows, and the routine that records one weighed
-- piece in a single call.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Privileges reach kavro_user through the default privileges of 0001.
-- Same conventions as 0003: bigint ids, timestamp(0) dates, numeric(15,3)
-- weights, smallint 0/1 flags, routines take ids as numeric.

-------------------------------------------------------------------------------
-- Columns the recording reads on tables that exist already
-------------------------------------------------------------------------------

ALTER TABLE kavro.config_kavro
    -- 'X' = the slaughter feeds the stock by quartering: only then are
    -- products of automatic quartering boxed at the deboning
    ADD COLUMN IF NOT EXISTS gerar_estoque_abate char(1);

ALTER TABLE kavro_pcp.familia
    -- piece type of the carcass the family is cut from: 1 hindquarter,
    -- 2 pistola (PA), 3 forequarter
    ADD COLUMN IF NOT EXISTS referencia_rastreabilidade smallint;

ALTER TABLE kavro_pcp.quarteio
    -- a reversed quartering keeps its row, stamped
    ADD COLUMN IF NOT EXISTS data_estorno    timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_estorno varchar(63);

-- The live quartering of a carcass side and piece type is looked up on
-- every weighing read from a traceability label.
CREATE INDEX IF NOT EXISTS quarteio_registro_peca_idx
    ON kavro_pcp.quarteio (id_registro_abate, banda, tipo_peca)
    WHERE data_estorno IS NULL;

-- Boxes created by the automatic quartering are numbered from
-- kavro_pcp.sq_numero_caixa and never share a number, whichever station
-- made them.  Box numbers in general are not unique (the same physical box
-- is followed by several rows: pallet rebuilds, returns, received labels of
-- other companies), so only these are held to it.
CREATE UNIQUE INDEX IF NOT EXISTS lote_entrada_numero_caixa_quarteio_uk
    ON kavro_pcp.lote_entrada (numero_caixa)
    WHERE origem = 'QA' AND quarteio = 1 AND desossa = 1;

-------------------------------------------------------------------------------
-- Packaging and the tare of a product
-------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_ven.embalagem (
    id_embalagem    bigint PRIMARY KEY,
    descricao       varchar(100) NOT NULL,
    -- kg of one unit of this packaging.  Not checked for sign: a wrong
    -- cadastre must reach the station, which refuses a negative tare with
    -- its own message pointing at the product's packaging.
    peso_embalagem  numeric(15,3) NOT NULL DEFAULT 0
);

ALTER TABLE kavro_ven.produto
    -- wrapping of each piece, and the box the pieces go into
    ADD COLUMN IF NOT EXISTS id_embalagem_individual bigint REFERENCES kavro_ven.embalagem (id_embalagem),
    ADD COLUMN IF NOT EXISTS id_embalagem_coletiva   bigint REFERENCES kavro_ven.embalagem (id_embalagem);

-- Gross weight of a quantity of a product: the net weight plus the
-- wrapping of every piece plus every box.  With a net weight of 0 it is the
-- total tare.  Null pieces or boxes count as none; an unknown product
-- weighs its net weight alone.
CREATE FUNCTION kavro_ven.peso_bruto_produto(
    p_sequencial_produto numeric, p_peso_liquido numeric, p_quantidade_pecas numeric, p_quantidade_caixas numeric)
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(p_peso_liquido, 0)
           + coalesce((SELECT coalesce(p_quantidade_pecas, 0) * coalesce(EI.peso_embalagem, 0)
                              + coalesce(p_quantidade_caixas, 0) * coalesce(EC.peso_embalagem, 0)
                         FROM kavro_ven.produto P
                         LEFT JOIN kavro_ven.embalagem EI ON EI.id_embalagem = P.id_embalagem_individual
                         LEFT JOIN kavro_ven.embalagem EC ON EC.id_embalagem = P.id_embalagem_coletiva
                        WHERE P.sequencial_produto = kavro.numero_para_id(p_sequencial_produto)), 0)
$$;

-------------------------------------------------------------------------------
-- Receptions of products and materials
-------------------------------------------------------------------------------

-- Other modules write these tables too (traced receptions, pallets), each
-- adding the columns it needs; none of those writers is bound to fill the
-- columns below, so they carry no NOT NULL of their own.
CREATE TABLE IF NOT EXISTS kavro_ven.recepcao_produto (
    id_recepcao_produto  bigint PRIMARY KEY
);
ALTER TABLE kavro_ven.recepcao_produto
    ADD COLUMN IF NOT EXISTS codigo_empresa  bigint,
    ADD COLUMN IF NOT EXISTS data_recepcao   timestamp(0) DEFAULT localtimestamp(0),
    -- 'X' export reception (its boxes are tied to sale orders), 'R' a traced
    -- reception
    ADD COLUMN IF NOT EXISTS tipo_recepcao   char(1);

CREATE TABLE IF NOT EXISTS kavro_ven.item_recepcao_produto (
    id_item_recepcao_produto  bigint PRIMARY KEY DEFAULT nextval('kavro_ven.sq_item_recepcao_produto')
);
ALTER TABLE kavro_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS id_recepcao_produto        bigint,
    ADD COLUMN IF NOT EXISTS sequencial_produto         bigint,
    ADD COLUMN IF NOT EXISTS numero_caixa               varchar(30),
    ADD COLUMN IF NOT EXISTS peso                       numeric(15,3),
    ADD COLUMN IF NOT EXISTS quantidade                 numeric(15,3),
    -- product the received box was composed from (composite labels)
    ADD COLUMN IF NOT EXISTS sequencial_produto_origem  bigint;

CREATE INDEX IF NOT EXISTS item_recepcao_produto_recepcao_idx
    ON kavro_ven.item_recepcao_produto (id_recepcao_produto, sequencial_produto);

CREATE TABLE IF NOT EXISTS kavro_ven.item_recepcao_material (
    id_item_recepcao_material  bigint PRIMARY KEY,
    id_recepcao_produto        bigint      NOT NULL,
    codigo_material            varchar(30) NOT NULL,
    quantidade                 numeric(15,3)
);

CREATE INDEX IF NOT EXISTS item_recepcao_material_recepcao_idx
    ON kavro_ven.item_recepcao_material (id_recepcao_produto, codigo_material);

CREATE INDEX IF NOT EXISTS ordem_producao_recepcao_idx
    ON kavro_pcp.ordem_producao (id_tabela_pcp, id_recepcao_produto)
    WHERE id_recepcao_produto IS NOT NULL;

-------------------------------------------------------------------------------
-- Stock ledger (pkg_lote_entrada)
-------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS kavro_ven.conta_corrente_produto (
    id_conta_corrente_produto  bigint PRIMARY KEY DEFAULT nextval('kavro_ven.sq_conta_corrente_produto'),
    data_movimento             timestamp(0) NOT NULL,
    especie_movimento          varchar(5),
    id_lote_entrada            bigint REFERENCES kavro_pcp.lote_entrada (id_lote_entrada),
    peso                       numeric(15,3) NOT NULL,
    sequencial_produto         bigint REFERENCES kavro_ven.produto (sequencial_produto),
    tipo_movimento             bigint,
    -- box number at the time of the movement (boxes get renumbered)
    numero_caixa               varchar(30),
    -- documents behind the movement; null when there is none
    id_nota_fiscal             bigint,
    id_item_nota_fiscal        bigint,
    id_ordem_venda             bigint,
    codigo_empresa             bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    id_parametro_lote          bigint,
    quantidade                 numeric(15,3) NOT NULL,
    id_linha_producao          bigint,
    codigo_almoxarifado        bigint,
    id_endereco_almoxarifado   bigint,
    id_pallet                  bigint,
    -- 'E' into stock, 'S' out of stock
    entrada_saida              char(1) NOT NULL
        CONSTRAINT ck_conta_corrente_produto_entrada_saida CHECK (entrada_saida IN ('E', 'S')),
    observacao                 varchar(400),
    usuario                    varchar(63) NOT NULL DEFAULT session_user,
    data_criacao               timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);

CREATE INDEX IF NOT EXISTS conta_corrente_produto_lote_idx
    ON kavro_ven.conta_corrente_produto (id_lote_entrada);
CREATE INDEX IF NOT EXISTS conta_corrente_produto_produto_idx
    ON kavro_ven.conta_corrente_produto (sequencial_produto, data_movimento);

-- Books one movement of a box.  The arguments keep the suite's order.
-- Zeros in the document, pallet and address arguments mean "none" and are
-- stored as null; the company defaults to the session's.  A direction
-- other than 'E' or 'S', or a movement without weight and quantity, is
-- refused: the ledger would otherwise hold rows that move nothing.
CREATE PROCEDURE kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(
    p_data_movimento           timestamp,
    p_especie_movimento        text,
    p_id_lote_entrada          numeric,
    p_peso                     numeric,
    p_sequencial_produto       numeric,
    p_tipo_movimento           numeric,
    p_numero_caixa             text,
    p_id_nota_fiscal           numeric,
    p_id_item_nota_fiscal      numeric,
    p_id_ordem_venda           numeric,
    p_codigo_empresa           numeric,
    p_id_parametro_lote        numeric,
    p_quantidade               numeric,
    p_id_linha_producao        numeric,
    p_codigo_almoxarifado      numeric,
    p_id_endereco_almoxarifado numeric,
    p_id_pallet                numeric,
    p_entrada_saida            text,
    p_observacao               text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_sentido text := upper(btrim(p_entrada_saida));
BEGIN
    IF v_sentido IS NULL OR v_sentido NOT IN ('E', 'S') THEN
        RAISE EXCEPTION 'Sentido do movimento de estoque inválido: %. Informe E (entrada) ou S (saída).',
              coalesce(p_entrada_saida, '(nulo)')
              USING ERRCODE = '22023';
    END IF;
    IF coalesce(p_peso, 0) = 0 AND coalesce(p_quantidade, 0) = 0 THEN
        RAISE EXCEPTION 'Movimento de estoque sem peso nem quantidade (caixa %).', coalesce(p_numero_caixa, '(nula)')
              USING ERRCODE = '22023';
    END IF;

    INSERT INTO kavro_ven.conta_corrente_produto
           (data_movimento, especie_movimento, id_lote_entrada, peso, sequencial_produto, tipo_movimento,
            numero_caixa, id_nota_fiscal, id_item_nota_fiscal, id_ordem_venda, codigo_empresa, id_parametro_lote,
            quantidade, id_linha_producao, codigo_almoxarifado, id_endereco_almoxarifado, id_pallet,
            entrada_saida, observacao)
    VALUES (coalesce(p_data_movimento, localtimestamp(0)), p_especie_movimento,
            kavro.numero_para_id(nullif(p_id_lote_entrada, 0)), coalesce(p_peso, 0),
            kavro.numero_para_id(nullif(p_sequencial_produto, 0)), kavro.numero_para_id(nullif(p_tipo_movimento, 0)),
            p_numero_caixa,
            kavro.numero_para_id(nullif(p_id_nota_fiscal, 0)), kavro.numero_para_id(nullif(p_id_item_nota_fiscal, 0)),
            kavro.numero_para_id(nullif(p_id_ordem_venda, 0)),
            kavro.numero_para_id(coalesce(nullif(p_codigo_empresa, 0), kavro.pkg_kavro__get_empresa())),
            kavro.numero_para_id(nullif(p_id_parametro_lote, 0)), coalesce(p_quantidade, 0),
            kavro.numero_para_id(nullif(p_id_linha_producao, 0)), kavro.numero_para_id(nullif(p_codigo_almoxarifado, 0)),
            kavro.numero_para_id(nullif(p_id_endereco_almoxarifado, 0)), kavro.numero_para_id(nullif(p_id_pallet, 0)),
            v_sentido, p_observacao);
END
$$;

-- While set (1) the session itself is marking boxes shipped or cancelled,
-- so the stock module's own checks on those columns stand aside.  Session
-- state like the suite's other package variables; 0 unless set.
CREATE PROCEDURE kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(p_valor numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.setando_expedido_cancelado', coalesce(p_valor, 0)::text, false);
END
$$;

CREATE FUNCTION kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado()
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(nullif(current_setting('kavro.setando_expedido_cancelado', true), '')::numeric, 0)
$$;

-- A box number as printed: the value with the company's mask ('0' a digit
-- always shown, '#' a digit shown only when significant; other characters
-- of the mask are ignored; a value longer than the mask keeps all its
-- digits), eight digits when there is no mask, then, when asked, the
-- production line as three digits.
CREATE FUNCTION kavro_pcp.formata_numero_caixa(
    p_valor numeric, p_formato text, p_imprime_empresa numeric, p_id_linha_producao numeric)
    RETURNS text
    LANGUAGE plpgsql
    IMMUTABLE
    PARALLEL SAFE
AS $$
DECLARE
    v_mascara text := regexp_replace(coalesce(nullif(btrim(p_formato), ''), '00000000'), '[^0#]', '', 'g');
    v_digitos integer;
    v_numero  text := trunc(abs(p_valor))::text;
    v_linha   text;
BEGIN
    IF p_valor IS NULL THEN
        RETURN NULL;
    END IF;
    -- digits from the first '0' of the mask on are always shown
    v_digitos := CASE WHEN strpos(v_mascara, '0') = 0 THEN 0
                      ELSE length(v_mascara) - strpos(v_mascara, '0') + 1 END;
    IF length(v_numero) < v_digitos THEN
        v_numero := lpad(v_numero, v_digitos, '0');
    END IF;
    IF p_imprime_empresa = 1 THEN
        v_linha := coalesce(trunc(abs(p_id_linha_producao))::text, '0');
        IF length(v_linha) < 3 THEN
            v_linha := lpad(v_linha, 3, '0');
        END IF;
        v_numero := v_numero || v_linha;
    END IF;
    RETURN v_numero;
END
$$;

-- A new box number for a production line: the next value of
-- kavro_pcp.sq_numero_caixa formatted with the label-number parameters of
-- the line's company.  Unique whichever station asks (a sequence never
-- hands a value out twice).  Raises for an unknown line.
CREATE FUNCTION kavro_pcp.pkg_lote_entrada__gera_numero_caixa(p_id_linha_producao numeric)
    RETURNS text
    LANGUAGE plpgsql
AS $$
DECLARE
    v_formato text;
    v_imprime smallint;
    v_existe  boolean;
BEGIN
    SELECT true, N.formato_numero_caixa, N.imprime_empresa
      INTO v_existe, v_formato, v_imprime
      FROM kavro_pcp.linha_producao L
      LEFT JOIN kavro_pcp.parametro_numero_etiqueta N ON N.codigo_empresa = L.codigo_empresa
     WHERE L.id_linha_producao = kavro.numero_para_id(p_id_linha_producao);
    IF v_existe IS NULL THEN
        RAISE EXCEPTION 'Linha de produção % não encontrada.', coalesce(p_id_linha_producao::text, '(nula)')
              USING ERRCODE = 'P0002';
    END IF;
    RETURN kavro_pcp.formata_numero_caixa(nextval('kavro_pcp.sq_numero_caixa'), v_formato, v_imprime,
                                          p_id_linha_producao);
END
$$;

-------------------------------------------------------------------------------
-- Automatic quartering
-------------------------------------------------------------------------------

-- Products whose weighing at the deboning also boxes the quarter it was
-- cut from (a quartering row and a new box per piece).
CREATE TABLE IF NOT EXISTS kavro_pcp.regra_quarteio_automatico (
    id_regra_quarteio_automatico  bigint PRIMARY KEY,
    sequencial_produto            bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto) ON DELETE CASCADE,
    ativo                         smallint NOT NULL DEFAULT 1
        CONSTRAINT ck_regra_quarteio_automatico_ativo CHECK (ativo IN (0, 1)),
    CONSTRAINT uk_regra_quarteio_automatico_produto UNIQUE (sequencial_produto)
);

-- 1 when the product has an active automatic-quartering rule, else 0.
CREATE FUNCTION kavro_pcp.pkg_regra_quarteio_automatico__produto_quarteio_automatico(p_sequencial_produto numeric)
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN EXISTS (SELECT 1
                              FROM kavro_pcp.regra_quarteio_automatico R
                             WHERE R.sequencial_produto = kavro.numero_para_id(p_sequencial_produto)
                               AND R.ativo = 1)
               THEN 1
               ELSE 0
           END::numeric
$$;

-- Completes a quartering row just written for a carcass side: without a
-- slaughter register there is no side to account for and nothing is done.
-- With one, the side and piece type may have a single quartering that was
-- not reversed, whatever became of its box since (the deboning consumes
-- it at once when no box was read): two stations reading the same side at
-- once, or the same label read again, would otherwise box the same quarter
-- twice, so the sides are taken in turn and the second is refused.  The
-- row takes the side's register and side letter when it lacks them.
-- Raises when the quartering row does not exist.
CREATE PROCEDURE kavro_pcp.pkg_quarteio__gerar_quarteio_automatico(
    p_id_registro_abate numeric, p_banda text, p_id_quarteio numeric, p_sequencial_produto numeric)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_id_quarteio bigint := kavro.numero_para_id(p_id_quarteio);
    v_registro    bigint := kavro.numero_para_id(nullif(p_id_registro_abate, 0));
    v_tipo_peca   smallint;
BEGIN
    SELECT Q.tipo_peca INTO v_tipo_peca
      FROM kavro_pcp.quarteio Q
     WHERE Q.id_quarteio = v_id_quarteio
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Quarteio % não encontrado.', coalesce(p_id_quarteio::text, '(nulo)')
              USING ERRCODE = 'P0002';
    END IF;

    IF v_registro IS NULL THEN
        RETURN;
    END IF;

    -- one station at a time per carcass side, until its transaction ends
    PERFORM pg_advisory_xact_lock(hashtext('kavro_pcp.quarteio'), hashtext(v_registro::text || '/' || coalesce(p_banda, '')));

    UPDATE kavro_pcp.quarteio Q
       SET id_registro_abate = v_registro,
           banda = coalesce(Q.banda, p_banda),
           sequencial_produto = coalesce(Q.sequencial_produto, kavro.numero_para_id(nullif(p_sequencial_produto, 0)))
     WHERE Q.id_quarteio = v_id_quarteio;

    IF EXISTS (SELECT 1
                 FROM kavro_pcp.quarteio Q
                WHERE Q.id_registro_abate = v_registro
                  AND Q.banda IS NOT DISTINCT FROM p_banda
                  AND Q.tipo_peca IS NOT DISTINCT FROM v_tipo_peca
                  AND Q.id_quarteio <> v_id_quarteio
                  AND Q.data_estorno IS NULL
                  AND Q.usuario_estorno IS NULL) THEN
        RAISE EXCEPTION 'Quarteio já gerado para o registro de abate % banda %!', v_registro, coalesce(p_banda, '')
              USING ERRCODE = 'P0001';
    END IF;
END
$$;

-- Reverses the live quartering of a carcass side: stamps the rows and
-- cancels their boxes that were not shipped.  Returns nothing; a side
-- without quartering is left as it is.
CREATE PROCEDURE kavro_pcp.pkg_quarteio__estornar_quarteio_automatico(p_id_registro_abate numeric, p_banda text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_registro bigint := kavro.numero_para_id(nullif(p_id_registro_abate, 0));
BEGIN
    IF v_registro IS NULL THEN
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('kavro_pcp.quarteio'), hashtext(v_registro::text || '/' || coalesce(p_banda, '')));

    WITH estornados AS (
        UPDATE kavro_pcp.quarteio Q
           SET data_estorno = localtimestamp(0),
               usuario_estorno = btrim(session_user)
         WHERE Q.id_registro_abate = v_registro
           AND Q.banda IS NOT DISTINCT FROM p_banda
           AND Q.data_estorno IS NULL
        RETURNING Q.id_lote_entrada
    )
    UPDATE kavro_pcp.lote_entrada L
       SET cancelado = 1,
           data_cancelamento = date_trunc('day', localtimestamp(0)),
           usuario_cancelamento = btrim(session_user)
      FROM estornados E
     WHERE L.id_lote_entrada = E.id_lote_entrada
       AND L.cancelado = 0
       AND L.expedido = 0;
END
$$;

-------------------------------------------------------------------------------
-- By-products of a weighing ("capote")
-------------------------------------------------------------------------------

-- A product whose cut leaves a by-product of a known share of its weight
-- (the covering fat and trim the cutter sets aside).
CREATE TABLE IF NOT EXISTS kavro_pec.produto_capote (
    sequencial_produto         bigint PRIMARY KEY REFERENCES kavro_ven.produto (sequencial_produto) ON DELETE CASCADE,
    sequencial_produto_capote  bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    -- percentage of the weighed piece
    percentual                 numeric(7,3) NOT NULL
        CONSTRAINT ck_produto_capote_percentual CHECK (percentual > 0 AND percentual <= 100)
);

CREATE TABLE IF NOT EXISTS kavro_pec.pesagem_desossa_capote (
    id_pesagem_desossa         bigint PRIMARY KEY REFERENCES kavro_pec.pesagem_desossa (id_pesagem_desossa) ON DELETE CASCADE,
    sequencial_produto         bigint NOT NULL REFERENCES kavro_ven.produto (sequencial_produto),
    peso                       numeric(15,3) NOT NULL,
    data_movimento             timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);

-- Writes the by-product row of a recorded weighing whose product has a
-- by-product rule.  Nothing for a weighing that was not recorded (a piece
-- refused by the destination check still passes here with its id), for a
-- product without rule, or when the row exists already: running it twice
-- for the same weighing writes one row.
CREATE PROCEDURE kavro_pec.pkg_pesagem_desossa__inserir_registro_capote(p_id_pesagem_desossa numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    INSERT INTO kavro_pec.pesagem_desossa_capote (id_pesagem_desossa, sequencial_produto, peso, data_movimento)
    SELECT PD.id_pesagem_desossa, C.sequencial_produto_capote, round(PD.peso * C.percentual / 100, 3), PD.data_movimento
      FROM kavro_pec.pesagem_desossa PD
      JOIN kavro_pec.produto_capote C ON C.sequencial_produto = PD.sequencial_produto
     WHERE PD.id_pesagem_desossa = kavro.numero_para_id(p_id_pesagem_desossa)
    ON CONFLICT (id_pesagem_desossa) DO NOTHING;
END
$$;

-------------------------------------------------------------------------------
-- Recording of one weighed piece
-------------------------------------------------------------------------------

-- Records one piece of a weighing, in the order the rows depend on:
--   1. a composite label of another company (produto_composto = 1): its box
--      is cancelled and its exit booked in the stock ledger;
--   2. insere_quarteio = 1: the quartering row and its new box, linked, and
--      the automatic quartering of the carcass side; otherwise, with
--      atualiza_tara_gancheira = 1, the hook-rail tare on the read box;
--   3. the weighing row;
--   4. the read box (id_lote_entrada) consumed by the deboning;
-- then the by-product row.  One call per piece: every round trip is paid
-- again on a plant network.
--
-- Many stations weigh the same order and read from the same boxes, so:
--   - the weighing number is the order's largest + 1, computed under a lock
--     of the order row (the proposed numero is only a hint for the screen;
--     the number used is returned);
--   - a box is consumed only when nobody consumed it before; otherwise the
--     call fails with "Etiqueta já lida na Desossa!" and, the call being one
--     statement, leaves nothing of the piece behind;
--   - ids left null are drawn here, box numbers always come from the
--     sequence when not given.
-- With insere_quarteio = 1 and no read box, the weighing takes the new
-- quartering box as its box (and consumes it), as the screen does when no
-- label was read.
CREATE FUNCTION kavro_pec.pkg_pesagem_desossa__grava(
    -- 1. composite label
    produto_composto                numeric DEFAULT 0,
    id_lote_entrada_composto        numeric DEFAULT NULL,
    especie_movimento_composicao    text    DEFAULT NULL,
    peso_composicao                 numeric DEFAULT NULL,
    tipo_movimento_composicao       numeric DEFAULT NULL,
    numero_caixa_composicao         text    DEFAULT NULL,
    id_parametro_lote_composicao    numeric DEFAULT NULL,
    quantidade_composicao           numeric DEFAULT NULL,
    id_linha_producao_composicao    numeric DEFAULT NULL,
    codigo_almoxarifado_composicao  numeric DEFAULT NULL,
    -- 2. quartering and its box, hook-rail tare
    insere_quarteio                 numeric DEFAULT 0,
    atualiza_tara_gancheira         numeric DEFAULT 0,
    id_quarteio                     numeric DEFAULT NULL,
    id_lote_entrada_quarteio        numeric DEFAULT NULL,
    numero_caixa                    text    DEFAULT NULL,
    codigo_almoxarifado             numeric DEFAULT NULL,
    id_endereco_almoxarifado_abate  numeric DEFAULT NULL,
    id_carcaca_pesagem              numeric DEFAULT NULL,
    tara                            numeric DEFAULT NULL,
    id_linha_producao               numeric DEFAULT NULL,
    forma_pesagem                   text    DEFAULT NULL,
    tipo_peca                       numeric DEFAULT NULL,
    id_tabela_pcp_tendal            numeric DEFAULT NULL,
    tipo_movimento                  numeric DEFAULT NULL,
    especie_movimento               text    DEFAULT NULL,
    data_validade                   timestamp DEFAULT NULL,
    quantidade                      numeric DEFAULT NULL,
    tipo_embalagem                  numeric DEFAULT NULL,
    tara_total                      numeric DEFAULT NULL,
    tara_embalagem                  numeric DEFAULT NULL,
    tara_caixa                      numeric DEFAULT NULL,
    codigo_sif                      text    DEFAULT NULL,
    -- 3. the weighing
    numero                          numeric DEFAULT NULL,
    peso                            numeric DEFAULT NULL,
    id_pesagem_desossa              numeric DEFAULT NULL,
    id_ordem_producao               numeric DEFAULT NULL,
    id_qualidade_carcaca            numeric DEFAULT NULL,
    id_tipificacao_gado             numeric DEFAULT NULL,
    id_especie_gado                 numeric DEFAULT NULL,
    usuario                         text    DEFAULT NULL,
    sequencial_produto              numeric DEFAULT NULL,
    id_parametro_lote               numeric DEFAULT NULL,
    data_movimento                  timestamp DEFAULT NULL,
    id_local_producao               numeric DEFAULT NULL,
    forma_entrada                   text    DEFAULT NULL,
    id_lote_entrada                 numeric DEFAULT NULL,
    id_endereco_almoxarifado        numeric DEFAULT NULL,
    id_registro_abate               numeric DEFAULT NULL,
    etiqueta_rastreabilidade        text    DEFAULT NULL,
    banda                           text    DEFAULT NULL,
    tara_gancheira                  numeric DEFAULT NULL,
    tara_carretilha                 numeric DEFAULT NULL,
    tara_gancheira_produto          numeric DEFAULT NULL,
    tara_carretilha_produto         numeric DEFAULT NULL,
    nome_terminal                   text    DEFAULT NULL,
    id_recipiente_industrial        numeric DEFAULT NULL,
    peso_recipiente                 numeric DEFAULT NULL,
    qtde_vara                       numeric DEFAULT NULL,
    tara_total_vara                 numeric DEFAULT NULL,
    tara_balancim                   numeric DEFAULT NULL,
    -- what was recorded
    OUT id_pesagem_gravada          bigint,
    OUT numero_gravado              integer,
    OUT id_lote_entrada_gravado     bigint,
    OUT id_quarteio_gravado         bigint,
    OUT id_lote_entrada_novo        bigint,
    OUT numero_caixa_novo           text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_usuario   text := btrim(session_user);
    v_ordem     bigint := kavro.numero_para_id(id_ordem_producao);
    v_caixa     bigint := kavro.numero_para_id(nullif(id_lote_entrada, 0));
    v_composto  bigint := kavro.numero_para_id(nullif(id_lote_entrada_composto, 0));
    v_endereco  bigint := kavro.numero_para_id(coalesce(nullif(id_endereco_almoxarifado_abate, 0),
                                                        nullif(id_endereco_almoxarifado, 0)));
    v_linhas    bigint;
BEGIN
    IF v_ordem IS NULL THEN
        RAISE EXCEPTION 'Ordem de produção não informada.' USING ERRCODE = '22023';
    END IF;

    -- The order row is the turnstile of its weighings: whoever holds it
    -- numbers the next one, until its transaction ends.
    PERFORM 1 FROM kavro_pcp.ordem_producao O WHERE O.id_ordem_producao = v_ordem FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de produção % não encontrada.', id_ordem_producao USING ERRCODE = 'P0002';
    END IF;

    -- 1. composite label: the box read leaves stock
    IF produto_composto = 1 THEN
        UPDATE kavro_pcp.lote_entrada L
           SET cancelado = 1
         WHERE L.id_lote_entrada = v_composto
           AND L.cancelado = 0;
        GET DIAGNOSTICS v_linhas = ROW_COUNT;
        IF v_linhas = 0 THEN
            IF EXISTS (SELECT 1 FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = v_composto) THEN
                RAISE EXCEPTION 'Etiqueta já lida na Desossa!' USING ERRCODE = 'P0001';
            END IF;
            RAISE EXCEPTION 'Caixa % não encontrada.', coalesce(id_lote_entrada_composto::text, '(nula)')
                  USING ERRCODE = 'P0002';
        END IF;
        CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(
            localtimestamp(0)::timestamp, especie_movimento_composicao, v_composto, peso_composicao,
            pkg_pesagem_desossa__grava.sequencial_produto, tipo_movimento_composicao, numero_caixa_composicao,
            0, 0, 0, kavro.pkg_kavro__get_empresa(), id_parametro_lote_composicao, quantidade_composicao,
            id_linha_producao_composicao, codigo_almoxarifado_composicao, 0, 0, 'S', NULL);
    END IF;

    -- 2. quartering box, or the hook-rail tare of the read box
    IF insere_quarteio = 1 THEN
        id_quarteio_gravado := coalesce(kavro.numero_para_id(nullif(id_quarteio, 0)), nextval('kavro_pcp.sq_quarteio'));
        id_lote_entrada_novo := coalesce(kavro.numero_para_id(nullif(id_lote_entrada_quarteio, 0)),
                                         nextval('kavro_pcp.sq_lote_entrada'));
        numero_caixa_novo := coalesce(nullif(btrim(numero_caixa), ''),
                                      kavro_pcp.pkg_lote_entrada__gera_numero_caixa(id_linha_producao));

        INSERT INTO kavro_pcp.quarteio
               (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, id_carcaca_pesagem,
                data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem, tipo_peca,
                id_registro_abate, banda, origem, nome_terminal, id_tabela_pcp)
        VALUES (id_quarteio_gravado, kavro.numero_para_id(codigo_almoxarifado), v_endereco,
                kavro.numero_para_id(sequencial_produto), kavro.numero_para_id(nullif(id_carcaca_pesagem, 0)),
                localtimestamp(0), peso, tara, v_usuario, kavro.numero_para_id(id_linha_producao), forma_pesagem,
                tipo_peca, kavro.numero_para_id(nullif(id_registro_abate, 0)), banda, 'D', nome_terminal,
                kavro.numero_para_id(nullif(id_tabela_pcp_tendal, 0)));

        INSERT INTO kavro_pcp.lote_entrada
               (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
                especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao,
                reprocessamento, tara_embalagem, tara_caixa, data_impressa, codigo_sif, codigo_almoxarifado,
                id_endereco_almoxarifado, quarteio, desossa, origem, data_etiqueta, nome_terminal, id_tabela_pcp,
                liberado)
        VALUES (id_lote_entrada_novo, numero_caixa_novo, date_trunc('day', localtimestamp(0)),
                kavro.numero_para_id(sequencial_produto), peso, kavro.numero_para_id(nullif(tipo_movimento, 0)),
                especie_movimento, date_trunc('day', data_validade), coalesce(quantidade, 1), tipo_embalagem,
                tara_total, 0, 1, 0, tara_embalagem, tara_caixa, date_trunc('day', localtimestamp(0)), codigo_sif,
                kavro.numero_para_id(codigo_almoxarifado), v_endereco, 1, 1, 'QA', localtimestamp(0), nome_terminal,
                kavro.numero_para_id(nullif(id_tabela_pcp_tendal, 0)), 0);

        UPDATE kavro_pcp.quarteio Q
           SET id_lote_entrada = id_lote_entrada_novo
         WHERE Q.id_quarteio = id_quarteio_gravado;

        CALL kavro_pcp.pkg_quarteio__gerar_quarteio_automatico(
            id_registro_abate, banda, id_quarteio_gravado, pkg_pesagem_desossa__grava.sequencial_produto);

        -- without a box read, the piece is weighed out of the box just made
        v_caixa := coalesce(v_caixa, id_lote_entrada_novo);
    ELSIF atualiza_tara_gancheira = 1 AND v_caixa IS NOT NULL THEN
        UPDATE kavro_pcp.lote_entrada L
           SET tara_total = coalesce(pkg_pesagem_desossa__grava.tara_gancheira, 0)
         WHERE L.id_lote_entrada = v_caixa;
    END IF;

    -- 3. the weighing
    id_pesagem_gravada := coalesce(kavro.numero_para_id(nullif(id_pesagem_desossa, 0)),
                                   nextval('kavro_pec.sq_pesagem_desossa'));
    SELECT coalesce(max(PD.numero), 0) + 1 INTO numero_gravado
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = v_ordem;

    INSERT INTO kavro_pec.pesagem_desossa
           (numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
            id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento, id_local_producao,
            forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate, etiqueta_rastreabilidade,
            banda, tara_gancheira, tara_carretilha, tara_gancheira_produto, tara_carretilha_produto, nome_terminal,
            id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara, tara_balancim, id_quarteio)
    VALUES (numero_gravado, peso, id_pesagem_gravada, v_ordem, kavro.numero_para_id(id_qualidade_carcaca),
            kavro.numero_para_id(id_tipificacao_gado), kavro.numero_para_id(id_especie_gado),
            coalesce(nullif(btrim(usuario), ''), v_usuario),
            kavro.numero_para_id(nullif(sequencial_produto, 0)), kavro.numero_para_id(id_parametro_lote),
            coalesce(data_movimento, localtimestamp(0)), kavro.numero_para_id(id_local_producao),
            coalesce(nullif(btrim(forma_entrada), ''), 'B'), v_caixa, kavro.numero_para_id(id_endereco_almoxarifado),
            kavro.numero_para_id(nullif(id_registro_abate, 0)), etiqueta_rastreabilidade, banda,
            coalesce(tara_gancheira, 0), coalesce(tara_carretilha, 0), coalesce(tara_gancheira_produto, 0),
            coalesce(tara_carretilha_produto, 0), nome_terminal, kavro.numero_para_id(id_recipiente_industrial),
            peso_recipiente, qtde_vara, tara_total_vara, tara_balancim, id_quarteio_gravado);

    -- 4. the box read leaves stock into the deboning, once
    IF v_caixa IS NOT NULL THEN
        BEGIN
            CALL kavro.pkg_rpl__enable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(1);

            UPDATE kavro_pcp.lote_entrada L
               SET data_cancelamento = date_trunc('day', localtimestamp(0)),
                   usuario_cancelamento = v_usuario,
                   cancelado = 1
             WHERE L.id_lote_entrada = v_caixa
               AND L.cancelado = 0;
            GET DIAGNOSTICS v_linhas = ROW_COUNT;
            IF v_linhas = 0 THEN
                IF EXISTS (SELECT 1 FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = v_caixa) THEN
                    RAISE EXCEPTION 'Etiqueta já lida na Desossa!' USING ERRCODE = 'P0001';
                END IF;
                RAISE EXCEPTION 'Caixa % não encontrada.', v_caixa USING ERRCODE = 'P0002';
            END IF;

            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
        EXCEPTION WHEN OTHERS THEN
            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
            RAISE;
        END;
    END IF;
    id_lote_entrada_gravado := v_caixa;

    CALL kavro_pec.pkg_pesagem_desossa__inserir_registro_capote(id_pesagem_gravada);
END
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA kavro_pcp, kavro_pec, kavro_ven TO kavro_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA kavro_pcp, kavro_pec, kavro_ven TO kavro_user;
