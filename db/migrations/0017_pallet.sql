-- Pallet feeding at the deboning: a plain pallet's boxes recorded in one
-- call, and the open boxes of one product of a production table ("OP") or
-- of a reception ("RP") merged into a box of exactly the weighed quantity
-- and a box of what remains.
--
-- Locks.  Every routine here takes the production order row first, as
-- kavro_pec.pkg_pesagem_desossa__grava does, and only then the boxes, in
-- the order of their ids: two stations on one order take turns at the
-- order, and stations on different orders meet at the boxes in one order,
-- so none waits for another crosswise.  A box another station consumed
-- (weighed, merged away, cancelled) while this one waited is refused with
-- "Etiqueta já lida na Desossa!" and the caller rolls its whole weighing
-- back.
--
-- The list of boxes to merge comes as a bigint[] bound by the station,
-- never as text spliced into a statement.
--
-- Applied once per database after 0015, as postgres, in one transaction.

-------------------------------------------------------------------------------
-- What the routines read and keep
-------------------------------------------------------------------------------

-- Product lines of the sales module; origin 'T' is the hook-rail (tendal)
-- line, whose boxes a hook-rail pallet carries.
CREATE TABLE IF NOT EXISTS kavro_ven.linha (
    sequencial_linha  bigint PRIMARY KEY,
    descricao         varchar(100) NOT NULL,
    origem            char(1)
);

-- Weighings that took a box out of stock by themselves (automatic exits):
-- a box merged into new ones keeps the link on each new box.
CREATE TABLE IF NOT EXISTS kavro_pec.pesagem_desossa_saida_auto (
    id_pesagem_desossa_saida_auto  bigint PRIMARY KEY DEFAULT nextval('kavro_pec.sq_pesagem_desossa_saida_auto'),
    id_pesagem_desossa             bigint NOT NULL,
    id_lote_entrada                bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS pesagem_desossa_saida_auto_lote_idx
    ON kavro_pec.pesagem_desossa_saida_auto (id_lote_entrada);

-- Sale order items and the boxes reserved for them (export receptions).
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido (
    id_item_pedido        bigint PRIMARY KEY,
    sequencial_produto    bigint,
    peso_reservado        numeric(15,3) NOT NULL DEFAULT 0,
    quantidade_reservada  numeric(15,3) NOT NULL DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS kavro_ven.sq_item_pedido_lote START 1;
CREATE TABLE IF NOT EXISTS kavro_ven.item_pedido_lote (
    id_item_pedido_lote  bigint PRIMARY KEY DEFAULT nextval('kavro_ven.sq_item_pedido_lote'),
    id_item_pedido       bigint NOT NULL REFERENCES kavro_ven.item_pedido (id_item_pedido),
    id_lote_entrada      bigint NOT NULL,
    peso                 numeric(15,3),
    quantidade           numeric(15,3)
);
CREATE INDEX IF NOT EXISTS item_pedido_lote_lote_idx ON kavro_ven.item_pedido_lote (id_lote_entrada);

-- The reserved weight and count of a sale order item: what its boxes hold.
CREATE PROCEDURE kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(p_id_item_pedido numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    UPDATE kavro_ven.item_pedido I
       SET peso_reservado = coalesce((SELECT sum(coalesce(IL.peso, 0)) FROM kavro_ven.item_pedido_lote IL
                                       WHERE IL.id_item_pedido = I.id_item_pedido), 0),
           quantidade_reservada = coalesce((SELECT sum(coalesce(IL.quantidade, 1)) FROM kavro_ven.item_pedido_lote IL
                                             WHERE IL.id_item_pedido = I.id_item_pedido), 0)
     WHERE I.id_item_pedido = kavro.numero_para_id(p_id_item_pedido);
END
$$;

-- A new box number for a received box: the next value of
-- kavro_pcp.sq_numero_caixa with the company's label-number format; a
-- reception belongs to no production line, so the line part (when the
-- company prints one) is "000".
CREATE FUNCTION kavro_ven.pkg_item_recepcao_produto__gera_numero_caixa(p_codigo_empresa numeric)
    RETURNS text
    LANGUAGE plpgsql
AS $$
DECLARE
    v_formato text;
    v_imprime smallint;
BEGIN
    SELECT N.formato_numero_caixa, N.imprime_empresa INTO v_formato, v_imprime
      FROM kavro_pcp.parametro_numero_etiqueta N
     WHERE N.codigo_empresa = kavro.numero_para_id(p_codigo_empresa);
    RETURN kavro_pcp.formata_numero_caixa(nextval('kavro_pcp.sq_numero_caixa'), v_formato, v_imprime, 0);
END
$$;

-------------------------------------------------------------------------------
-- A plain pallet's boxes into the deboning
-------------------------------------------------------------------------------

-- One deboning weighing ('L', the box's label weight) for every box of the
-- pallet that has none yet, in the open order of the box's product in the
-- given production table, through kavro_pec.pkg_pesagem_desossa__grava, so
-- each box is consumed exactly as a weighing of that box read alone.  The
-- typing, species, quality, address, station and trolley tare are the
-- screen's.  Runs in the caller's transaction; refuses, leaving the caller
-- to roll back: a box with no open order of its product in the table, a box
-- consumed by another station meanwhile, a pallet with no box left to weigh.
-- Returns the number of weighings recorded.
CREATE FUNCTION kavro_pec.pkg_pesagem_desossa__incluir_registros_pallet(
    p_id_pallet              numeric,
    p_id_tabela_pcp          numeric,
    p_id_tipificacao_gado    numeric,
    p_id_especie_gado        numeric,
    p_id_qualidade_carcaca   numeric,
    p_id_endereco            numeric,
    p_nome_terminal          text,
    p_tara                   numeric)
    RETURNS integer
    LANGUAGE plpgsql
AS $$
DECLARE
    v_pallet  bigint := kavro.numero_para_id(p_id_pallet);
    v_tabela  bigint := kavro.numero_para_id(p_id_tabela_pcp);
    v_caixa   record;
    v_ordem   bigint;
    v_gravada record;
    v_n       integer := 0;
BEGIN
    PERFORM 1 FROM kavro_pcp.pallet P WHERE P.id_pallet = v_pallet;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Pallet % não encontrado.', coalesce(p_id_pallet::text, '(nulo)') USING ERRCODE = 'P0002';
    END IF;

    -- a box whose product the table does not debone now
    SELECT L.numero_caixa, PR.codigo_produto INTO v_caixa
      FROM kavro_pcp.lote_entrada L
      JOIN kavro_ven.produto PR ON PR.sequencial_produto = L.sequencial_produto
     WHERE L.id_pallet = v_pallet
       AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)
       AND NOT EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao O
                        WHERE O.id_tabela_pcp = v_tabela AND O.sequencial_produto = L.sequencial_produto
                          AND O.situacao = 'P')
     ORDER BY L.id_lote_entrada
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'A caixa % do Pallet % é do produto %, que não tem Ordem de Produção aberta na OP %! Nenhuma caixa do pallet foi gravada.',
              v_caixa.numero_caixa, v_pallet, v_caixa.codigo_produto, v_tabela
              USING ERRCODE = 'P0001';
    END IF;

    -- the orders first, in id order (grava takes each again: already held)
    FOR v_ordem IN
        SELECT DISTINCT (SELECT min(O.id_ordem_producao) FROM kavro_pcp.ordem_producao O
                          WHERE O.id_tabela_pcp = v_tabela AND O.sequencial_produto = L.sequencial_produto
                            AND O.situacao = 'P')
          FROM kavro_pcp.lote_entrada L
         WHERE L.id_pallet = v_pallet
         ORDER BY 1
    LOOP
        PERFORM 1 FROM kavro_pcp.ordem_producao O WHERE O.id_ordem_producao = v_ordem FOR UPDATE;
    END LOOP;

    -- read again under the orders' locks: what another station recorded
    -- meanwhile is seen now
    FOR v_caixa IN
        SELECT L.id_lote_entrada, L.numero_caixa, L.peso, L.sequencial_produto, L.id_parametro_lote,
               (SELECT min(O.id_ordem_producao) FROM kavro_pcp.ordem_producao O
                 WHERE O.id_tabela_pcp = v_tabela AND O.sequencial_produto = L.sequencial_produto
                   AND O.situacao = 'P') AS id_ordem_producao,
               Q.id_registro_abate, Q.banda
          FROM kavro_pcp.lote_entrada L
          LEFT JOIN LATERAL (SELECT Q.id_registro_abate, Q.banda
                               FROM kavro_pcp.quarteio Q
                               JOIN kavro_pcp.lote_entrada L2 ON L2.id_lote_entrada = Q.id_lote_entrada
                              WHERE L2.numero_caixa = L.numero_caixa
                              ORDER BY Q.id_quarteio
                              LIMIT 1) Q ON true
         WHERE L.id_pallet = v_pallet
           AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)
         ORDER BY L.id_lote_entrada
    LOOP
        IF v_caixa.id_ordem_producao IS NULL THEN
            -- its product's order was closed meanwhile
            RAISE EXCEPTION 'A caixa % do Pallet % não tem Ordem de Produção aberta na OP %! Nenhuma caixa do pallet foi gravada.',
                  v_caixa.numero_caixa, v_pallet, v_tabela USING ERRCODE = 'P0001';
        END IF;
        SELECT * INTO v_gravada
          FROM kavro_pec.pkg_pesagem_desossa__grava(
                   peso => v_caixa.peso,
                   id_ordem_producao => v_caixa.id_ordem_producao,
                   id_qualidade_carcaca => nullif(p_id_qualidade_carcaca, 0),
                   id_tipificacao_gado => nullif(p_id_tipificacao_gado, 0),
                   id_especie_gado => nullif(p_id_especie_gado, 0),
                   sequencial_produto => v_caixa.sequencial_produto,
                   id_parametro_lote => v_caixa.id_parametro_lote,
                   forma_entrada => 'L',
                   id_lote_entrada => v_caixa.id_lote_entrada,
                   id_endereco_almoxarifado => nullif(p_id_endereco, 0),
                   id_registro_abate => v_caixa.id_registro_abate,
                   etiqueta_rastreabilidade => v_caixa.numero_caixa,
                   banda => v_caixa.banda,
                   tara_carretilha => coalesce(p_tara, 0),
                   nome_terminal => p_nome_terminal);
        v_n := v_n + 1;
    END LOOP;

    IF v_n = 0 THEN
        RAISE EXCEPTION 'Etiqueta já lida na Desossa! Todas as caixas do Pallet % já foram pesadas.', v_pallet
              USING ERRCODE = 'P0001';
    END IF;
    RETURN v_n;
END
$$;

-------------------------------------------------------------------------------
-- Boxes of a group merged into the weighed quantity and the remainder
-------------------------------------------------------------------------------

-- The listed boxes (p_ids) leave stock and two new boxes take their place:
-- p_id_novo with p_novo_peso, and, when weight remains, a second one with
-- the rest, so the new boxes hold exactly what the merged ones held.  For
-- "OP" the new boxes are entry lots of the production table's line; for
-- "RP" they are new reception items of the boxes' reception (p_id_novo is
-- then the new item's id) with an entry lot each.  Every new box copies the
-- newest listed box (every column but id, box number, weight, quantity 1 and
-- creating user), its automatic-exit weighings and, when the newest box has
-- a stock entry, a ledger entry of its own weight; every merged box leaves
-- with a ledger exit of its weight when it had an entry.
--
-- The merged boxes are cancelled, not deleted: their ledger rows and their
-- history keep pointing at them.  A reception item is replaced (deleted) so
-- the reception's received weight stays the same; an export reception's
-- box reserved for a sale order item loses the reservation and the item is
-- refreshed.
--
-- p_id_ordem_producao is the order the caller is weighing on: its row is
-- taken first.  Refuses a box no longer in the group's stock ("Etiqueta já
-- lida na Desossa!"), a weight of zero or above what the boxes hold.
-- Returns the new boxes' lot ids, the weighed one first.
CREATE FUNCTION kavro_pcp.reagrupa_caixas(
    p_tipo text, p_id_ordem_producao numeric, p_ids bigint[], p_id_novo numeric, p_novo_peso numeric)
    RETURNS bigint[]
    LANGUAGE plpgsql
AS $$
DECLARE
    v_tipo      text := upper(btrim(p_tipo));
    v_ids       bigint[];
    v_total     numeric;
    v_n         integer;
    v_recente   bigint;
    v_linha     bigint;
    v_empresa   bigint;
    v_lote      kavro_pcp.lote_entrada%ROWTYPE;
    v_item      record;
    v_ledger    kavro_ven.conta_corrente_produto%ROWTYPE;
    v_tem_ledger boolean;
    v_pesos     numeric[];
    v_novos     bigint[] := '{}';
    v_id_item   bigint;
    v_id_lote   bigint;
    v_numero    text;
    v_usuario   text := btrim(session_user);
    v_caixa     record;
    v_pedido    bigint;
    v_item_recente jsonb;
    v_saidas    bigint[];
    v_k         integer;
BEGIN
    IF v_tipo IS NULL OR v_tipo NOT IN ('OP', 'RP') THEN
        RAISE EXCEPTION 'Tipo de agrupamento inválido: %.', coalesce(p_tipo, '(nulo)') USING ERRCODE = '22023';
    END IF;
    SELECT array_agg(DISTINCT x ORDER BY x) INTO v_ids FROM unnest(p_ids) x WHERE x IS NOT NULL;
    IF v_ids IS NULL THEN
        RAISE EXCEPTION 'Nenhuma caixa informada para o reagrupamento.' USING ERRCODE = '22023';
    END IF;
    IF p_novo_peso IS NULL OR p_novo_peso <= 0 THEN
        RAISE EXCEPTION 'O Peso deve ser maior que zero!' USING ERRCODE = '22023';
    END IF;

    IF p_id_ordem_producao IS NOT NULL THEN
        PERFORM 1 FROM kavro_pcp.ordem_producao O
         WHERE O.id_ordem_producao = kavro.numero_para_id(p_id_ordem_producao) FOR UPDATE;
    END IF;

    -- the boxes, in id order; then, in a statement of its own (a snapshot
    -- taken once they are held), only those still in stock count
    PERFORM 1 FROM kavro_pcp.lote_entrada L
     WHERE L.id_lote_entrada = ANY (v_ids)
     ORDER BY L.id_lote_entrada
       FOR UPDATE;
    SELECT count(*), sum(L.peso), max(L.id_lote_entrada) INTO v_n, v_total, v_recente
      FROM kavro_pcp.lote_entrada L
     WHERE L.id_lote_entrada = ANY (v_ids)
       AND L.cancelado = 0 AND L.expedido = 0
       AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)
       AND (v_tipo = 'OP' OR L.id_item_recepcao_produto IS NOT NULL);
    IF v_n <> cardinality(v_ids) THEN
        RAISE EXCEPTION 'Etiqueta já lida na Desossa! Outra estação consumiu caixa(s) deste agrupamento; leia a etiqueta do agrupamento novamente.'
              USING ERRCODE = 'P0001';
    END IF;
    IF p_novo_peso > v_total THEN
        RAISE EXCEPTION 'O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!'
              USING ERRCODE = 'P0001';
    END IF;

    SELECT * INTO v_lote FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = v_recente;
    SELECT T.id_linha_producao INTO v_linha FROM kavro_pcp.tabela_pcp T WHERE T.id_tabela_pcp = v_lote.id_tabela_pcp;
    v_linha := coalesce(v_linha, v_lote.id_linha_producao);
    SELECT * INTO v_ledger
      FROM kavro_ven.conta_corrente_produto C
     WHERE C.id_lote_entrada = v_recente AND C.entrada_saida = 'E'
     ORDER BY C.id_conta_corrente_produto DESC
     LIMIT 1;
    v_tem_ledger := FOUND;
    v_empresa := coalesce(v_ledger.codigo_empresa, kavro.pkg_kavro__get_empresa());

    v_pesos := ARRAY[p_novo_peso];
    IF v_total - p_novo_peso > 0 THEN
        v_pesos := v_pesos || (v_total - p_novo_peso);
    END IF;

    -- what the new boxes copy, read before the merged boxes go
    SELECT array_agg(DISTINCT S.id_pesagem_desossa) INTO v_saidas
      FROM kavro_pec.pesagem_desossa_saida_auto S
     WHERE S.id_lote_entrada = ANY (v_ids);
    IF v_tipo = 'RP' THEN
        SELECT to_jsonb(I), R.codigo_empresa INTO v_item_recente, v_pedido
          FROM kavro_ven.item_recepcao_produto I
          JOIN kavro_ven.recepcao_produto R ON R.id_recepcao_produto = I.id_recepcao_produto
         WHERE I.id_item_recepcao_produto = v_lote.id_item_recepcao_produto;
        IF v_item_recente IS NULL THEN
            RAISE EXCEPTION 'Etiqueta já lida na Desossa! O item de recepção da caixa % não existe mais.', v_lote.numero_caixa
                  USING ERRCODE = 'P0001';
        END IF;
        v_empresa := coalesce(v_pedido, v_empresa);
    END IF;

    -- the merged boxes leave stock
    IF v_tipo = 'RP' THEN
        FOR v_item IN
            SELECT I.id_item_recepcao_produto, R.tipo_recepcao, L.id_lote_entrada
              FROM kavro_pcp.lote_entrada L
              JOIN kavro_ven.item_recepcao_produto I ON I.id_item_recepcao_produto = L.id_item_recepcao_produto
              JOIN kavro_ven.recepcao_produto R ON R.id_recepcao_produto = I.id_recepcao_produto
             WHERE L.id_lote_entrada = ANY (v_ids)
             ORDER BY I.id_item_recepcao_produto
               FOR UPDATE OF I
        LOOP
            IF v_item.tipo_recepcao = 'X' THEN
                FOR v_pedido IN
                    DELETE FROM kavro_ven.item_pedido_lote IL WHERE IL.id_lote_entrada = v_item.id_lote_entrada
                    RETURNING IL.id_item_pedido
                LOOP
                    CALL kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(v_pedido);
                END LOOP;
            END IF;
            DELETE FROM kavro_ven.item_recepcao_produto I WHERE I.id_item_recepcao_produto = v_item.id_item_recepcao_produto;
        END LOOP;
    END IF;
    DELETE FROM kavro_pec.pesagem_desossa_saida_auto S WHERE S.id_lote_entrada = ANY (v_ids);
    BEGIN
        CALL kavro.pkg_rpl__enable_replication_mode();
        CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(1);
        UPDATE kavro_pcp.lote_entrada L
           SET cancelado = 1, data_cancelamento = date_trunc('day', localtimestamp(0)), usuario_cancelamento = v_usuario
         WHERE L.id_lote_entrada = ANY (v_ids);
        CALL kavro.pkg_rpl__disable_replication_mode();
        CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
    EXCEPTION WHEN OTHERS THEN
        CALL kavro.pkg_rpl__disable_replication_mode();
        CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
        RAISE;
    END;
    FOR v_caixa IN
        SELECT L.* FROM kavro_pcp.lote_entrada L
         WHERE L.id_lote_entrada = ANY (v_ids)
           AND EXISTS (SELECT 1 FROM kavro_ven.conta_corrente_produto C
                        WHERE C.id_lote_entrada = L.id_lote_entrada AND C.entrada_saida = 'E')
         ORDER BY L.id_lote_entrada
    LOOP
        CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(
            localtimestamp(0)::timestamp, v_caixa.especie_movimento, v_caixa.id_lote_entrada, v_caixa.peso,
            v_caixa.sequencial_produto, v_caixa.tipo_movimento, v_caixa.numero_caixa, 0, 0, 0, v_empresa,
            v_caixa.id_parametro_lote, v_caixa.quantidade, v_linha, v_caixa.codigo_almoxarifado,
            v_caixa.id_endereco_almoxarifado, v_caixa.id_pallet, 'S', 'Reagrupada');
    END LOOP;

    -- the new boxes
    FOR v_k IN 1 .. cardinality(v_pesos) LOOP
        IF v_tipo = 'RP' THEN
            v_id_item := CASE WHEN v_k = 1 THEN kavro.numero_para_id(p_id_novo) ELSE nextval('kavro_ven.sq_item_recepcao_produto') END;
            v_numero := kavro_ven.pkg_item_recepcao_produto__gera_numero_caixa(v_empresa);
            v_id_lote := nextval('kavro_pcp.sq_lote_entrada');
            -- the reception item of the newest box, its columns copied
            INSERT INTO kavro_ven.item_recepcao_produto
            SELECT (jsonb_populate_record(NULL::kavro_ven.item_recepcao_produto,
                        v_item_recente || jsonb_build_object('id_item_recepcao_produto', v_id_item,
                                                             'numero_caixa', v_numero, 'peso', v_pesos[v_k],
                                                             'quantidade', 1))).*;
        ELSE
            v_id_item := v_lote.id_item_recepcao_produto;
            v_id_lote := CASE WHEN v_k = 1 THEN kavro.numero_para_id(p_id_novo) ELSE nextval('kavro_pcp.sq_lote_entrada') END;
            v_numero := kavro_pcp.pkg_lote_entrada__gera_numero_caixa(v_linha);
        END IF;
        INSERT INTO kavro_pcp.lote_entrada
        SELECT (jsonb_populate_record(NULL::kavro_pcp.lote_entrada,
                    to_jsonb(v_lote) || jsonb_build_object(
                        'id_lote_entrada', v_id_lote, 'numero_caixa', v_numero, 'peso', v_pesos[v_k], 'quantidade', 1,
                        'usuario_criacao', v_usuario, 'id_item_recepcao_produto', v_id_item, 'cancelado', 0,
                        'data_cancelamento', NULL, 'usuario_cancelamento', NULL, 'expedido', 0,
                        'data_etiqueta', localtimestamp(0), 'reimpressao', 0))).*;
        INSERT INTO kavro_pec.pesagem_desossa_saida_auto (id_pesagem_desossa, id_lote_entrada)
        SELECT S, v_id_lote FROM unnest(v_saidas) S WHERE S IS NOT NULL;
        IF v_tem_ledger THEN
            INSERT INTO kavro_ven.conta_corrente_produto
            SELECT (jsonb_populate_record(NULL::kavro_ven.conta_corrente_produto,
                        to_jsonb(v_ledger) || jsonb_build_object(
                            'id_conta_corrente_produto', nextval('kavro_ven.sq_conta_corrente_produto'),
                            'id_lote_entrada', v_id_lote, 'peso', v_pesos[v_k], 'quantidade', 1,
                            'numero_caixa', v_numero, 'data_movimento', localtimestamp(0),
                            'usuario', v_usuario, 'data_criacao', localtimestamp(0),
                            'observacao', 'Reagrupamento'))).*;
        END IF;
        v_novos := v_novos || v_id_lote;
    END LOOP;
    RETURN v_novos;
END
$$;

-- The two rebuilds the station asks for: entry lots of a production table
-- ("OP"), reception items of a reception ("RP").
CREATE FUNCTION kavro_pcp.pkg_lote_entrada__reagrupa_lotes(
    p_id_ordem_producao numeric, p_ids bigint[], p_id_novo numeric, p_novo_peso numeric)
    RETURNS bigint[]
    LANGUAGE sql
AS $$
    SELECT kavro_pcp.reagrupa_caixas('OP', p_id_ordem_producao, p_ids, p_id_novo, p_novo_peso)
$$;

CREATE FUNCTION kavro_ven.pkg_item_recepcao_produto__reagrupa_itens(
    p_id_ordem_producao numeric, p_ids bigint[], p_id_novo numeric, p_novo_peso numeric)
    RETURNS bigint[]
    LANGUAGE sql
AS $$
    SELECT kavro_pcp.reagrupa_caixas('RP', p_id_ordem_producao, p_ids, p_id_novo, p_novo_peso)
$$;

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------
-- The station reads the product lines, which the sales module keeps; the
-- other new tables it writes only through the routines above, in its own
-- transaction (the routines run with the caller's rights).

REVOKE INSERT, UPDATE, DELETE ON kavro_ven.linha, kavro_ven.item_pedido FROM kavro_user;
GRANT SELECT ON kavro_ven.linha, kavro_ven.item_pedido TO kavro_user;
GRANT SELECT, INSERT, DELETE ON kavro_pec.pesagem_desossa_saida_auto, kavro_ven.item_pedido_lote TO kavro_user;
REVOKE UPDATE ON kavro_pec.pesagem_desossa_saida_auto, kavro_ven.item_pedido_lote FROM kavro_user;
GRANT UPDATE (peso_reservado, quantidade_reservada) ON kavro_ven.item_pedido TO kavro_user;
GRANT USAGE, SELECT ON SEQUENCE kavro_ven.sq_item_pedido_lote TO kavro_user;

REVOKE EXECUTE ON FUNCTION
    kavro_pec.pkg_pesagem_desossa__incluir_registros_pallet(numeric, numeric, numeric, numeric, numeric, numeric, text, numeric),
    kavro_pcp.reagrupa_caixas(text, numeric, bigint[], numeric, numeric),
    kavro_pcp.pkg_lote_entrada__reagrupa_lotes(numeric, bigint[], numeric, numeric),
    kavro_ven.pkg_item_recepcao_produto__reagrupa_itens(numeric, bigint[], numeric, numeric),
    kavro_ven.pkg_item_recepcao_produto__gera_numero_caixa(numeric)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION
    kavro_pec.pkg_pesagem_desossa__incluir_registros_pallet(numeric, numeric, numeric, numeric, numeric, numeric, text, numeric),
    kavro_pcp.reagrupa_caixas(text, numeric, bigint[], numeric, numeric),
    kavro_pcp.pkg_lote_entrada__reagrupa_lotes(numeric, bigint[], numeric, numeric),
    kavro_ven.pkg_item_recepcao_produto__reagrupa_itens(numeric, bigint[], numeric, numeric),
    kavro_ven.pkg_item_recepcao_produto__gera_numero_caixa(numeric)
    TO kavro_user;
REVOKE EXECUTE ON PROCEDURE kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(numeric) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(numeric) TO kavro_user;
